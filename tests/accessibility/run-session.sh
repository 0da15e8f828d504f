#!/bin/sh
# Runs one AT-SPI scenario against the real program: a private X server (Xvfb), a private D-Bus
# session with a HOME and XDG folders of its own, the accessibility bus started by
# at-spi-bus-launcher, and the client run by Debian's own python3 (the one python3-pyatspi is
# installed for, whatever python the PATH finds first).
#
#   run-session.sh PROGRAM CLIENT SCENARIO [SCALE]
#
# A client that exits with 77 skips the scenario (a tool it needs is missing).
# SCALE 2 runs the X server at 192 dpi (Xft.dpi), so the program draws at twice the size.
# Accessibility is turned on before the program starts, except for the scenario "disabled".
set -eu
PROGRAM=$1
CLIENT=$2
SCENARIO=$3
SCALE=${4:-1}
PYTHON=/usr/bin/python3
for Tool in Xvfb dbus-run-session dbus-send xdotool xwininfo xrdb /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$Tool" >/dev/null 2>&1; then
    echo "skipped: $Tool is not installed"
    exit 77
  fi
done
if ! "$PYTHON" -c "import pyatspi" 2>/dev/null; then
  echo "skipped: python3-pyatspi is not installed"
  exit 77
fi

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

mkdir -p "$WORK/home" "$WORK/config" "$WORK/data" "$WORK/cache" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
# The launcher keeps its setting in memory, not in a dconf database of the user's.
export GSETTINGS_BACKEND=memory
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS || true

# The X server picks a free display number and writes it to the pipe.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 $((1280 * SCALE))x$((1024 * SCALE))x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
exec 3>&-
export DISPLAY=":$(cat "$WORK/display")"
if [ "$SCALE" != 1 ]; then
  echo "Xft.dpi: $((96 * SCALE))" | xrdb -nocpp -merge
fi

cat >"$WORK/inside.sh" <<INSIDE
#!/bin/sh
# Inside the private session: the accessibility bus, the program, the client.
/usr/libexec/at-spi-bus-launcher >"$WORK/launcher.log" 2>&1 &
LAUNCHER=\$!
for _ in \$(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
  sleep 0.1
done
if [ "$SCENARIO" != disabled ]; then
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
fi
"$PROGRAM" &
PROGRAM_PID=\$!
"$PYTHON" "$CLIENT" "$SCENARIO" "$SCALE"
STATUS=\$?
# The client ended the program with File, Exit (but where it took it off the bus, or skipped): it
# must end by itself, with exit code 0 (a sanitizer's report makes it fail).
if [ "$SCENARIO" != disabled ] && [ \$STATUS -ne 77 ]; then
  for _ in \$(seq 100); do
    kill -0 \$PROGRAM_PID 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 \$PROGRAM_PID 2>/dev/null; then
    echo "FAIL the program did not end after File, Exit"
    STATUS=1
  else
    wait \$PROGRAM_PID
    CODE=\$?
    [ \$CODE -eq 0 ] || { echo "FAIL the program ended with exit code \$CODE"; STATUS=1; }
  fi
fi
kill \$PROGRAM_PID 2>/dev/null
wait \$PROGRAM_PID 2>/dev/null
kill \$LAUNCHER 2>/dev/null
exit \$STATUS
INSIDE
chmod +x "$WORK/inside.sh"
STATUS=0
dbus-run-session -- "$WORK/inside.sh" 2>"$WORK/session.log" || STATUS=$?
[ $STATUS -eq 0 ] || cat "$WORK/session.log" >&2
exit $STATUS
