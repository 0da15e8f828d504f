#!/bin/sh
# Measures the program against its budgets: every figure is a ratio against a reference measured
# in the same run, printed with its budget; the script exits with 1 when a budget is missed.
#
#   sudo apt-get install feh strace x11-xserver-utils   # besides what scripts/install-deps.sh installs
#   bench/run-benchmarks.sh [RUNS]      # RUNS: repetitions of each figure (default 15)
#
# In process (bench/SetupBench.cpp): ring preparation, first frame, popups and what hovering
# repaints, against decoding the photograph. Whole process, on an Xvfb of 1920 x 1080 started
# with -noreset: exec to the first complete frame and peak memory with the help window and a
# popup open, against feh -F showing the same photograph, the programs started alternately, with
# bench/BareXlib.cpp (decode, one window, one XPutImage) as the limit; the same at scale 2
# (Xft.dpi 192) on 3840 x 2160 and at 1.5 (Xft.dpi 144) on 2880 x 1620; the first frame on a
# headless weston against weston-image and weston-simple-shm, at scale 1 and 2 (no budget: the
# ratios); then the system calls an idle program makes in 10 s.
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-15}
BUILD=build-bench
OUT=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$OUT"' EXIT

for TOOL in feh strace Xvfb xrdb; do
  command -v $TOOL >/dev/null || { echo "run-benchmarks: $TOOL is missing (apt-get install feh strace xvfb x11-xserver-utils)" >&2; exit 2; }
done
cmake -S . -B $BUILD -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETUP_BENCH=ON -DSETUP_TESTS=OFF >/dev/null
cmake --build $BUILD --target qx4410-setup setup_bench ring_bench frame_watch bare_xlib wayland_frame_watch
PROGRAM=$PWD/$BUILD/app/qx4410-setup
PHOTO=$PWD/app/pictures/board.jpg
STATUS=0

echo "== in process"
$BUILD/bench/setup_bench --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true | tee "$OUT/setup" || STATUS=1
HOVER=$(awk '/uncovered ring centre on the screen/ {print $(NF-1) "," $NF}' "$OUT/setup")

# Starts an Xvfb of the size $1 with Xft.dpi $2 on a free display and exports DISPLAY for it.
start_xvfb() {
  N=90
  while [ -e /tmp/.X11-unix/X$N ]; do N=$((N + 1)); done
  Xvfb :$N -noreset -screen 0 "$1x24" -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$N ] && break; sleep 0.1; done
  export DISPLAY=:$N
  [ "$2" = 96 ] || echo "Xft.dpi: $2" | xrdb -nocpp -merge
}

stop_xvfb() {
  kill $XVFB_PID 2>/dev/null || true
  wait $XVFB_PID 2>/dev/null || true
}

# Prints the ratios of the run in $1 against feh with the budgets $2 (time) and $3 (memory),
# and the limit bare_xlib sets when it took part; exits with 1 when a budget is missed.
judge() {
  awk -v tb="$2" -v mb="$3" '
    /^median setup/ { s = $3 } /^median feh/ { f = $3 } /^median bare/ { b = $3 }
    /^peak setup/ { ps = $3 } /^peak feh/ { pf = $3 } /^peak bare/ { pb = $3 }
    END {
      miss = 0
      r = s / f; ok = r <= tb; miss += !ok
      printf "%-40s %7.3f  budget %5.2f  %s  (%.1f ms against %.1f ms)\n", "first frame / feh -F", r, tb, ok ? "ok" : "MISSED", s, f
      r = ps / pf; ok = r <= mb; miss += !ok
      printf "%-40s %7.3f  budget %5.2f  %s  (%d kB against %d kB)\n", "peak memory / feh -F", r, mb, ok ? "ok" : "MISSED", ps, pf
      if (b > 0) {
        printf "%-40s %7.3f  the limit      (%.1f ms against %.1f ms)\n", "bare_xlib first frame / feh -F", b / f, b, f
        printf "%-40s %7.3f  the limit      (%d kB against %d kB)\n", "bare_xlib peak memory / feh -F", pb / pf, pb, pf
      }
      exit miss ? 1 : 0
    }' "$1"
}

echo "== whole process, Xvfb 1920 x 1080"
start_xvfb 1920x1080 96
$BUILD/bench/frame_watch --runs "$RUNS" --hover "setup@$HOVER" setup="$PROGRAM" feh="feh -F $PHOTO" \
  bare="$PWD/$BUILD/bench/bare_xlib $PHOTO" | tee "$OUT/frames"
judge "$OUT/frames" 0.70 0.80 || STATUS=1
stop_xvfb

# At scale 2 the model's screen is 1920 x 1080 again: the same ring, at twice its place.
echo "== whole process, Xvfb 3840 x 2160, Xft.dpi 192"
start_xvfb 3840x2160 192
HOVER2=$(echo "$HOVER" | awk -F, '{print 2 * $1 + 1 "," 2 * $2 + 1}')
$BUILD/bench/frame_watch --runs "$RUNS" --hover "setup@$HOVER2" setup="$PROGRAM" feh="feh -F $PHOTO" | tee "$OUT/frames2"
judge "$OUT/frames2" 1.0 1.0 || STATUS=1
stop_xvfb

# At 150 % the model's screen is 1920 x 1080 as well: the ring at one and a half times its place.
echo "== whole process, Xvfb 2880 x 1620, Xft.dpi 144"
start_xvfb 2880x1620 144
HOVER15=$(echo "$HOVER" | awk -F, '{print int(1.5 * $1) + 1 "," int(1.5 * $2) + 1}')
$BUILD/bench/frame_watch --runs "$RUNS" --hover "setup@$HOVER15" setup="$PROGRAM" feh="feh -F $PHOTO" | tee "$OUT/frames15"
judge "$OUT/frames15" 1.0 1.0 || STATUS=1
stop_xvfb

# On a headless weston (desktop shell, its panel above): the first frame against weston-image
# showing the same photograph and weston-simple-shm (one shm buffer, no photograph), started
# alternately, each timed by its own protocol log (bench/WaylandFrameWatch.cpp). No budget: the
# ratios are printed. weston-image opens a window of its own size; no option makes it fill the
# output. $1 is the output's logical size, $2 its scale.
weston_figures() {
  WESTON_DIR=$(mktemp -d)
  XDG_RUNTIME_DIR=$WESTON_DIR weston --backend=headless-backend.so --use-pixman --socket=bench --idle-time=0 \
    --width="${1%x*}" --height="${1#*x}" --scale="$2" >"$OUT/weston.log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 100); do [ -S "$WESTON_DIR/bench" ] && break; sleep 0.1; done
  # The shell's background and panel, a client of weston's own, come up first.
  sleep 1
  XDG_RUNTIME_DIR=$WESTON_DIR WAYLAND_DISPLAY=bench $BUILD/bench/wayland_frame_watch --runs "$RUNS" \
    setup="$PROGRAM" weston-image="weston-image $PHOTO" simple-shm=weston-simple-shm | tee "$OUT/wayland$2" || STATUS=1
  kill $WESTON_PID 2>/dev/null || true
  wait $WESTON_PID 2>/dev/null || true
  rm -rf "$WESTON_DIR"
  awk '/^median setup/ { s = $3 } /^median weston-image/ { i = $3 } /^median simple-shm/ { m = $3 }
    /^shown setup/ { ss = $3 } /^shown weston-image/ { si = $3 }
    END {
      if (i > 0) printf "%-40s %7.3f  no budget    (%.1f ms against %.1f ms)\n", "weston first frame / weston-image", s / i, s, i
      if (si > 0) printf "%-40s %7.3f  no budget    (%.1f ms against %.1f ms)\n", "  the same, as shown", ss / si, ss, si
      if (m > 0) printf "%-40s %7.3f  no budget    (%.1f ms against %.1f ms)\n", "weston first frame / simple-shm", s / m, s, m
    }' "$OUT/wayland$2"
}
if command -v weston >/dev/null && command -v weston-image >/dev/null; then
  echo "== whole process, headless weston 1920 x 1080"
  weston_figures 1920x1080 1
  echo "== whole process, headless weston 3840 x 2160, scale 2"
  weston_figures 1920x1080 2
else
  echo "run-benchmarks: weston is missing: no Wayland figures (scripts/install-deps.sh installs it)" >&2
fi

start_xvfb 1920x1080 96
echo "== idle"
"$PROGRAM" &
PID=$!
sleep 2
timeout -s INT 10 strace -f -c -p $PID -o "$OUT/idle" 2>/dev/null || true
kill $PID
CALLS=$(awk '/total$/ {print $4}' "$OUT/idle")
CALLS=${CALLS:-0}
awk -v c="$CALLS" 'BEGIN {
  r = c / 10; ok = r <= 1.0
  printf "%-40s %7.3f  budget %5.2f  %s  (%d calls in 10 s)\n", "idle system calls a second", r, 1.0, ok ? "ok" : "MISSED", c
  exit ok ? 0 : 1 }' || STATUS=1
exit $STATUS
