#!/bin/bash
# A seeded random walk of real input over the real program: a private X server (Xvfb, with
# openbox unless --bare), the program on it, and xdotool moving, clicking, pressing, releasing
# and typing at random for a while. Afterwards the program must still be running with its main
# window mapped and must still answer (Alt+O opens its Options menu), and its resident memory
# must not have grown after the first minute: VmRSS when the minute is up and at the end may
# differ by at most the slack.
#
#   scripts/e2e-walk.sh SEED [SECONDS] [PROGRAM]      (default 90 s, build/app/qx4410-setup)
#   E2E_WALK_SLACK_KB  allowed growth after the first minute (default 1024: the heap may still
#                      settle, and a popup opened for the first time late on builds its controls)
#
# Ending the program is steered round: no File menu (neither its heading, nor its Exit entry,
# nor Alt+F), no Alt+F4, no click on the main window's title bar buttons, no right click on its
# title bar (whose menu minimises it). Should it still end cleanly, it is started again and the
# walk goes on; the memory check then needs a program that lived through the last 30 s. A crash (a signal or an exit status other than 0) fails the walk.
# Prints the figures: actions sent, restarts, RSS samples.
set -u

BARE=0
if [ "${1:-}" = "--bare" ]; then BARE=1; shift; fi
SEED=${1:?usage: e2e-walk.sh [--bare] SEED [SECONDS] [PROGRAM]}
SECONDS_TOTAL=${2:-90}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PROGRAM=${3:-$ROOT/build/app/qx4410-setup}
SLACK_KB=${E2E_WALK_SLACK_KB:-1024}
# The memory check compares the end with this point (the first minute, or two thirds of a
# shorter walk).
CHECK_AT=60
[ "$SECONDS_TOTAL" -lt 90 ] && CHECK_AT=$((SECONDS_TOTAL * 2 / 3))

for Tool in Xvfb xdotool xwininfo; do
  command -v "$Tool" >/dev/null || { echo "e2e-walk: $Tool is missing" >&2; exit 2; }
done
[ "$BARE" = 1 ] || command -v openbox >/dev/null || { echo "e2e-walk: openbox is missing" >&2; exit 2; }
[ -x "$PROGRAM" ] || { echo "e2e-walk: no program at $PROGRAM" >&2; exit 2; }

WORK=$(mktemp -d)
XVFB_PID=""
WM_PID=""
APP_PID=""
cleanup() {
  # Only what this script started, by its id.
  for P in $APP_PID $WM_PID $XVFB_PID; do kill "$P" 2>/dev/null; done
  for P in $APP_PID $WM_PID $XVFB_PID; do wait "$P" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
# Everything started here runs in a desktop of its own, so that the user's settings stay as
# they were (openbox writes its log under the cache folder): a HOME and XDG folders that go
# with WORK, and no session bus of the user's.
mkdir -m 700 "$WORK/home" "$WORK/config" "$WORK/cache" "$WORK/data" "$WORK/state" "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" \
  XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state" XDG_RUNTIME_DIR="$WORK/runtime"
# No Wayland compositor either: the program would open its window there instead of on Xvfb.
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY

# The server picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "e2e-walk: Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$WORK/display")"
if [ "$BARE" = 0 ]; then
  openbox >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  sleep 1
fi

MAIN_WIN=""
WX=0 WY=0 WW=1280 WH=800
RESTARTS=0
start_program() {
  "$PROGRAM" >"$WORK/program.log" 2>&1 &
  APP_PID=$!
  MAIN_WIN=$(timeout 15 xdotool search --sync --onlyvisible --pid "$APP_PID" --name '^Setup$' 2>/dev/null | head -n1)
  [ -n "$MAIN_WIN" ] || { echo "e2e-walk: the main window did not show" >&2; cat "$WORK/program.log" >&2; exit 1; }
  # The main window's content area on the screen (maximised: most of the screen).
  eval "$(xdotool getwindowgeometry --shell "$MAIN_WIN" | sed -n "s/^\\(X\\|Y\\|WIDTH\\|HEIGHT\\)=/W\\1=/p")"
  WX=$WX WY=$WY WW=$WWIDTH WH=$WHEIGHT
}

# The exit status of a program that has ended, or nothing while it runs.
ended() {
  kill -0 "$APP_PID" 2>/dev/null && return 1
  wait "$APP_PID"
  STATUS=$?
  return 0
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status" 2>/dev/null; }

# A point where a press cannot end the program: not on the File heading or its Exit entry (the
# top left corner of the content), not on the title bar buttons above the main window.
safe_point() {
  while :; do
    case $((RANDOM % 4)) in
      0|1) PX=$((RANDOM % 1280)); PY=$((RANDOM % 800)) ;;
      # Over the board in the middle of the window, where the rings are.
      *) PX=$((WX + (WW - 600) / 2 + RANDOM % 600)); PY=$((WY + 19 + RANDOM % (WH > 19 ? WH - 19 : 1))) ;;
    esac
    if [ "$PX" -ge "$WX" ] && [ "$PX" -lt $((WX + 160)) ] && [ "$PY" -lt $((WY + 70)) ]; then continue; fi
    if [ "$PY" -lt "$WY" ] && [ "$PX" -gt $((WX + WW - 150)) ]; then continue; fi
    return
  done
}

RANDOM=$SEED
start_program
# One xdotool for the whole walk, fed a command a line (a process for each action would make
# the walk as slow as starting processes is), and a pause that needs no process either: a read
# from a pipe nobody writes to, given up after its timeout.
exec {XDO}> >(exec xdotool - >/dev/null 2>&1)
exec {PAUSE}<> <(:)
pause() { read -r -t "$1" -u "$PAUSE" _; }
START=$EPOCHSECONDS
ACTIONS=0
SAMPLES=""
NEXT_SAMPLE=0
RSS_CHECK="" RSS_CHECK_PID=""
STATUS=0
KEYS=(Return Escape Tab shift+Tab space Down Up alt+o alt+h o h u p d l e t)

while :; do
  NOW=$((EPOCHSECONDS - START))
  [ "$NOW" -ge "$SECONDS_TOTAL" ] && break
  if [ "$NOW" -ge "$NEXT_SAMPLE" ]; then
    R=$(rss_kb)
    SAMPLES="$SAMPLES ${NOW}s:${R:-?}kB"
    NEXT_SAMPLE=$((NEXT_SAMPLE + 10))
  fi
  if [ "$NOW" -ge "$CHECK_AT" ] && [ -z "$RSS_CHECK_PID" ]; then
    RSS_CHECK=$(rss_kb)
    RSS_CHECK_PID=$APP_PID
    SAMPLES="$SAMPLES (check ${NOW}s:${RSS_CHECK:-?}kB)"
  fi
  case $((RANDOM % 20)) in
    0|1|2|3|4|5|6|7) safe_point; echo "mousemove $PX $PY" ;;
    8|9|10|11) safe_point; echo "mousemove $PX $PY click 1" ;;
    12) safe_point; echo "mousemove $PX $PY mousedown 1" ;;
    13) echo "mouseup 1" ;;
    # Not on the main window's title bar: its menu has Iconify, which would leave nothing to walk.
    14) safe_point; if [ "$PY" -lt "$WY" ]; then echo "mousemove $PX $PY"; else echo "mousemove $PX $PY click 3"; fi ;;
    15|16|17) echo "key ${KEYS[$((RANDOM % ${#KEYS[@]}))]}" ;;
    # Small steps, across window edges.
    18) echo "mousemove_relative -- $((RANDOM % 9 - 4)) $((RANDOM % 9 - 4))" ;;
    19) pause 0.$((RANDOM % 5)) ;;
  esac >&"$XDO"
  ACTIONS=$((ACTIONS + 1))
  pause 0.02
  if ended; then
    if [ "$STATUS" -ne 0 ]; then
      echo "e2e-walk: seed $SEED: the program ended with status $STATUS after $ACTIONS actions" >&2
      tail -n 20 "$WORK/program.log" >&2
      exit 1
    fi
    RESTARTS=$((RESTARTS + 1))
    RSS_CHECK="" RSS_CHECK_PID=""
    [ "$NOW" -ge "$CHECK_AT" ] && RSS_CHECK_PID=restarted
    start_program
  fi
done

exec {XDO}>&-
FAIL=0
RSS_END=$(rss_kb)
SAMPLES="$SAMPLES ${SECONDS_TOTAL}s:${RSS_END:-?}kB"
xdotool mouseup 1 2>/dev/null

# Still there, mapped, and answering: Alt+O opens the Options menu, another window of its own.
if ended; then
  echo "e2e-walk: seed $SEED: the program ended (status $STATUS) at the end of the walk" >&2
  FAIL=1
elif ! xwininfo -id "$MAIN_WIN" 2>/dev/null | grep -q 'Map State: IsViewable'; then
  echo "e2e-walk: seed $SEED: the main window is no longer mapped" >&2
  FAIL=1
else
  ANSWERED=0
  # The walk may leave the keyboard with one of the popups it pinned: a click on an empty spot of
  # the main window (its bottom-left corner, away from the board) gives the keys back to it, as
  # a user would. Tried twice, in case the first click only closed something.
  for _ in 1 2; do
    xdotool key Escape Escape
    xdotool windowactivate --sync "$MAIN_WIN" 2>/dev/null || xdotool windowfocus "$MAIN_WIN" 2>/dev/null
    xdotool mousemove --sync $((WX + 8)) $((WY + WH - 8)) click 1
    sleep 0.2
    BEFORE=$(xdotool search --onlyvisible --pid "$APP_PID" '' 2>/dev/null | wc -l)
    xdotool key alt+o
    for _ in $(seq 40); do
      sleep 0.1
      AFTER=$(xdotool search --onlyvisible --pid "$APP_PID" '' 2>/dev/null | wc -l)
      [ "$AFTER" -gt "$BEFORE" ] && { ANSWERED=1; break; }
    done
    xdotool key Escape
    [ "$ANSWERED" = 1 ] && break
  done
  [ "$ANSWERED" = 1 ] || { echo "e2e-walk: seed $SEED: no menu opened on Alt+O; the program does not answer" >&2; FAIL=1; }
fi

echo "e2e-walk: seed $SEED, $SECONDS_TOTAL s$([ "$BARE" = 1 ] && echo ", no window manager"): $ACTIONS actions sent, $RESTARTS restarts"
echo "e2e-walk: VmRSS$SAMPLES"
if [ -n "$RSS_CHECK" ] && [ "$RSS_CHECK_PID" = "$APP_PID" ] && [ -n "$RSS_END" ]; then
  GROWTH=$((RSS_END - RSS_CHECK))
  echo "e2e-walk: growth after ${CHECK_AT} s: $GROWTH kB (allowed $SLACK_KB kB)"
  if [ "$GROWTH" -gt "$SLACK_KB" ]; then
    echo "e2e-walk: seed $SEED: resident memory grew by $GROWTH kB after the first minute" >&2
    FAIL=1
  fi
else
  echo "e2e-walk: growth not measured: the program was started again after ${CHECK_AT} s"
  [ "$RSS_CHECK_PID" = restarted ] || FAIL=1
fi
exit $FAIL
