#!/usr/bin/env bash
# The layers point one way: engine/ and platform/ never include gui/ headers or
# Qt's widgets. The build keeps most of it: engine and platform do not link
# QtGui or QtWidgets, so <QWidget> does not compile there. What the build cannot
# see is a gui/ header (src/ is on every include path) and a header named
# through its module folder (<QtWidgets/QWidget>), which the common Qt include
# folder resolves. The report layer (platform/report) paints and prints, so it
# may name QtGui and QtPrintSupport, but no gui/ header either. The web
# service (src/web) stands beside batch/: engine and platform only, no other
# program's headers.
set -euo pipefail
cd "$(dirname "$0")/.."
gui_headers=$(grep -rnE '#include *[<"]gui/' src/engine src/platform src/batch src/web || true)
program_headers=$(grep -rnE '#include *[<"](app|batch)/' src/web || true)
qt_modules=$(grep -rnE '#include *[<"]Qt(Gui|Widgets|PrintSupport|Svg|Charts)\b' src/engine src/platform src/batch src/web |
  grep -v '^src/platform/report/' || true)
bad=$(printf '%s\n%s\n%s' "$gui_headers" "$program_headers" "$qt_modules" | sed '/^$/d')
if [ -n "$bad" ]; then
  echo "engine/, platform/, batch/ or web/ includes a gui, widgets or another program's header:" >&2
  echo "$bad" >&2
  exit 1
fi
