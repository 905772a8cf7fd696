#!/bin/sh
# Makes the Shift-JIS tokenizer fixtures with iconv. The characters were
# chosen for their trail bytes: ソ 83 5C, 表 95 5C, ポ 83 7C, ゼ 83 5B, ゾ 83 5D.
set -e
cd "$(dirname "$0")"
printf 'box\tソファ\t"表,示"\tポ|ゼゾ\n[file=ゾ.fig]|ポ\n\nend,"a,b" ,ソ\n' > fields_utf8.tmp
iconv -f UTF-8 -t CP932 fields_utf8.tmp > fields_lf.txt
sed 's/$/\r/' fields_utf8.tmp | iconv -f UTF-8 -t CP932 > fields_crlf.txt
rm fields_utf8.tmp
