#!/bin/sh
# Renders board.pov (with board-parts.inc) and encodes it as board.jpg, the photograph the
# main window shows.
#
# Needs Debian's povray, fonts-dejavu-core, libjpeg-turbo-progs (cjpeg) and argyll-ref (the
# public-domain sRGB profile), and python3. The result is committed, so a build never runs this.
#
#   app/pictures/make-board.sh [QUALITY]     (QUALITY for cjpeg, default 94)
#
# The scene is rendered at twice the size and halved (cleaner edges than anti-aliasing alone),
# then given lens fall-off and sensor noise, and written as a progressive JPEG: 4:4:4, the
# standard ten-scan progression, the sRGB profile embedded, 72 dots per inch.
# Soft shadows are sampled at random, so two runs differ in the last bits of some pixels.
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
QUALITY=${1:-94}
PROFILE=/usr/share/color/argyll/ref/sRGB.icm
FONTS=/usr/share/fonts/truetype/dejavu
for TOOL in povray cjpeg python3; do
  command -v "$TOOL" >/dev/null || { echo "make-board.sh: $TOOL is missing" >&2; exit 1; }
done
[ -r "$PROFILE" ] || { echo "make-board.sh: $PROFILE is missing (apt-get install argyll-ref)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

povray +I"$HERE/board.pov" +O"$WORK/render.ppm" +FP +W1200 +H1080 \
  +A0.08 +AM2 +R2 -D +L"$HERE" +L"$FONTS" -GA +GF 2>"$WORK/povray.log" \
  || { cat "$WORK/povray.log" >&2; exit 1; }
python3 "$HERE/develop.py" photo "$WORK/render.ppm" "$WORK/photo.ppm"
cjpeg -quality "$QUALITY" -sample 1x1 -progressive -icc "$PROFILE" \
  -outfile "$WORK/board.jpg" "$WORK/photo.ppm"
python3 "$HERE/develop.py" density "$WORK/board.jpg" "$HERE/board.jpg" 72
echo "board.jpg: $(wc -c <"$HERE/board.jpg") bytes"
