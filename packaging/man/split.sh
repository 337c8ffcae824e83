#!/bin/sh
# Writes one language of a manual page from its two-language source, compressed.
#   split.sh en|zh_CN VERSION SOURCE OUTPUT.gz
# In the source a line starting "en: " or "zh: " belongs to that language only;
# every other line (requests, option names, examples) belongs to both, so the
# two pages cannot drift apart in what they list.
set -eu
lang=$1 version=$2 source=$3 output=$4
case "$lang" in
  en) keep=en drop=zh ;;
  zh_CN) keep=zh drop=en ;;
  *) echo "split.sh: unknown language $lang" >&2; exit 2 ;;
esac
mkdir -p "$(dirname "$output")"
sed -e "/^$drop: /d" -e "/^$drop:\$/d" -e "s/^$keep: //" -e "s/^$keep:\$//" -e "s/@VERSION@/$version/g" "$source" \
  | gzip -9n > "$output.tmp"
mv "$output.tmp" "$output"
