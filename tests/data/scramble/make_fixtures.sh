#!/bin/sh
# Makes the scramble fixtures: four tiny images in the formats textures come
# in (ffmpeg), and a Shift-JIS model text (iconv).
set -e
cd "$(dirname "$0")"
for ext in bmp png jpg gif; do
  ffmpeg -v error -y -f lavfi -i color=c=0x3080C0:s=8x8 -frames:v 1 "tile.$ext"
done
printf 'box\t棚板\t0,0,0\t1200,450,18\t#C08040\r\nrefer\t..\\部品\\扉.fig\t"取っ手|ソファ"\r\n#name\t表示ポ\r\n' |
  iconv -f UTF-8 -t CP932 > model.fig
