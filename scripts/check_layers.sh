#!/usr/bin/env bash
# The layers point one way: engine/ and platform/ never include gui/ headers or
# Qt's widgets.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rnE '#include *[<"](gui/|QtWidgets|QWidget|QDialog|QMainWindow|QMessageBox|QApplication|QTableView|QLabel|QPushButton)' \
  src/engine src/platform || true)
if [ -n "$bad" ]; then
  echo "engine/ or platform/ includes a gui or widgets header:" >&2
  echo "$bad" >&2
  exit 1
fi
