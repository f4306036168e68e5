#!/bin/bash
# Draws the installer's banner (561 x 150, 24 bits) with ImageMagick and
# writes it as a BMP whose header fields are fixed by a small Python step:
# 40-byte info header, bottom-up rows, no colour table, 2835 pixels/metre.
# It carries no version: the wizard shows the one in the license beside it.
# Usage: make-banner.sh OUTPUT.bmp
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: make-banner.sh OUTPUT.bmp" >&2; exit 2; }
out=$1
width=561
height=150
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A faint roster grid on the right: rounded cells, a few of them lit.
cells=()
for row in 0 1 2 3 4; do
    for col in 0 1 2 3 4 5 6; do
        x=$((354 + col * 28))
        y=$((14 + row * 24))
        case $(( (row * 7 + col * 3) % 5 )) in
            0) fill='rgba(120,220,200,0.32)' ;;
            1) fill='rgba(255,200,90,0.26)' ;;
            *) fill='rgba(255,255,255,0.08)' ;;
        esac
        cells+=(-fill "$fill" -draw "roundrectangle $x,$y $((x + 22)),$((y + 18)) 4,4")
    done
done

convert -size "${height}x${width}" gradient:'#0a2350-#1d6f86' -rotate -90 \
    "${cells[@]}" \
    -fill 'rgba(255,255,255,0.85)' -draw "rectangle 24,96 96,98" \
    -font DejaVu-Sans-Bold -pointsize 38 -fill '#00000060' \
    -annotate +26+72 'OrrinvaleRostermind' \
    -fill white -annotate +24+70 'OrrinvaleRostermind' \
    -font DejaVu-Sans -pointsize 20 -fill '#e8f4f8' \
    -annotate +24+126 'Setup' \
    -type TrueColor -alpha off -compress None "BMP3:$work/banner.bmp"

python3 - "$work/banner.bmp" "$out" "$width" "$height" <<'PY'
import struct
import sys

src, dst, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
data = open(src, 'rb').read()
offset = struct.unpack_from('<I', data, 10)[0]
info = struct.unpack_from('<IiiHHIIiiII', data, 14)
if info[0] != 40 or info[1] != width or info[2] != height or info[3:6] != (1, 24, 0):
    sys.exit('unexpected BMP from ImageMagick: %r' % (info,))
stride = (width * 3 + 3) & ~3
pixels = data[offset:offset + stride * height]
if len(pixels) != stride * height:
    sys.exit('BMP pixel data is short')
# Filler bytes carry no picture; zero them so the output depends on pixels only.
pixels = b''.join(pixels[r * stride:r * stride + width * 3] + bytes(stride - width * 3)
                  for r in range(height))
header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels),
                     2835, 2835, 0, 0)
file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(pixels), 0, 0,
                          14 + len(header))
with open(dst, 'wb') as f:
    f.write(file_header + header + pixels)
PY
