#!/bin/bash
# Builds the Debian package from a clean copy of the source tree and checks it as a Debian user
# would meet it: lintian, the desktop entry and the AppStream metainfo validated, the package
# installed with apt, the installed program opened on Xvfb and ended from File, Exit, and the
# package removed again without leaving anything under /usr.
#
#   scripts/check-package.sh          (needs root or sudo, for apt-get install and remove)
#   PACKAGE_OUT=DIR  also keep the built .deb and the build log in DIR
#   SETUP_TEST_JOBS=N  build with N jobs (default: every core)
#
# From a git work tree it copies the files git knows (committed or not, nothing ignored); from
# any other source tree (an unpacked tarball) every file but the build folders (build*, obj-*).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd -P)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
for Tool in dpkg-buildpackage lintian desktop-file-validate appstreamcli Xvfb xdotool xwininfo; do
  command -v "$Tool" >/dev/null || { echo "check-package: $Tool is missing" >&2; exit 2; }
done

WORK=$(mktemp -d)
# apt reads a local package as its own unprivileged user, who must reach it.
chmod 755 "$WORK"
XVFB_PID=""
APP_PID=""
INSTALLED=0
cleanup() {
  STATUS_AT_EXIT=$?
  # Everything here runs, whatever one step of it answers.
  set +e
  if [ "$STATUS_AT_EXIT" != 0 ] && [ -s "$WORK/program.log" ]; then
    echo "check-package: the program's output:" >&2; cat "$WORK/program.log" >&2
  fi
  if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID"
    echo "check-package: the program had ended with $?" >&2
    APP_PID=""
  fi
  # Only what this script started, by its id.
  for P in $APP_PID $XVFB_PID; do kill "$P" 2>/dev/null; done
  for P in $APP_PID $XVFB_PID; do wait "$P" 2>/dev/null; done
  if [ "$INSTALLED" = 1 ] && dpkg-query -W qx4410-setup >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive $SUDO $APT purge -y -qq qx4410-setup >/dev/null 2>&1 || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
START=$(date +%s)
step() { echo "check-package: [$(( $(date +%s) - START )) s] $*"; }
# Another apt on the machine (a periodic update) is waited for, not failed on.
APT="apt-get -o DPkg::Lock::Timeout=300"

# 1. The package, built the Debian way from a copy of the source tree, so neither an earlier
#    build nor the package build touches the tree itself.
step "building the package"
mkdir "$WORK/src"
if command -v git >/dev/null && [ "$(git -C "$ROOT" rev-parse --show-toplevel 2>/dev/null)" = "$ROOT" ]; then
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 -I{} sh -c '[ -e "$1" ] && printf "%s\0" "$1"' _ {} |
     tar --null -T - -cf -) | tar -xf - -C "$WORK/src"
else
  [ -f "$ROOT/debian/control" ] && [ -f "$ROOT/CMakeLists.txt" ] ||
    { echo "check-package: $ROOT is neither a git work tree nor an unpacked source tree with debian/" >&2; exit 2; }
  (cd "$ROOT" && tar --exclude='./build' --exclude='./build-*' --exclude='./obj-*' --exclude='./.git' -cf - .) |
    tar -xf - -C "$WORK/src"
fi
(cd "$WORK/src" && dpkg-buildpackage -b -us -uc -j"${SETUP_TEST_JOBS:-$(nproc)}" >"$WORK/build.log" 2>&1) ||
  { tail -n 60 "$WORK/build.log" >&2; echo "check-package: the package build failed" >&2; exit 1; }
DEB=$(ls "$WORK"/qx4410-setup_*.deb)
CHANGES=$(ls "$WORK"/qx4410-setup_*.changes)
[ -z "${PACKAGE_OUT:-}" ] || { mkdir -p "$PACKAGE_OUT"; cp "$DEB" "$WORK/build.log" "$PACKAGE_OUT/"; }
dpkg-deb --info "$DEB" | sed -n 's/^ \(Depends\|Recommends\|Installed-Size\):/  \1:/p'

# 2. Debian's own checks: no error and no warning from lintian (an override says why).
step "lintian"
lintian --display-info --fail-on error,warning "$CHANGES" ||
  { echo "check-package: lintian found errors or warnings" >&2; exit 1; }

# 3. The desktop entry and the metainfo as the package ships them.
step "desktop-file-validate, appstreamcli validate"
dpkg-deb -x "$DEB" "$WORK/contents"
desktop-file-validate "$WORK/contents/usr/share/applications/qx4410-setup.desktop"
appstreamcli validate --no-net "$WORK"/contents/usr/share/metainfo/*.metainfo.xml

# 4. Installed with apt, which brings the dependencies.
step "apt-get install"
INSTALLED=1
DEBIAN_FRONTEND=noninteractive $SUDO $APT install -y -qq "$DEB" >"$WORK/apt.log" 2>&1 ||
  { cat "$WORK/apt.log" >&2; echo "check-package: apt-get install failed" >&2; exit 1; }
dpkg -L qx4410-setup >"$WORK/files"
[ -x /usr/bin/qx4410-setup ] || { echo "check-package: no /usr/bin/qx4410-setup" >&2; exit 1; }

# 5. The installed program opens its Setup window on a bare Xvfb, and File, Exit ends it with 0.
step "the installed program under Xvfb"
# Everything started here runs in a desktop of its own, so that the user's settings stay as
# they were (the program's fontconfig may write a cache): a HOME and XDG folders that go
# with WORK, and no session bus of the user's.
mkdir -m 700 "$WORK/home" "$WORK/config" "$WORK/cache" "$WORK/data" "$WORK/state" "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" \
  XDG_DATA_HOME="$WORK/data" XDG_STATE_HOME="$WORK/state" XDG_RUNTIME_DIR="$WORK/runtime"
# No Wayland compositor either: the program would open its window there instead of on Xvfb.
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { cat "$WORK/xvfb.log" >&2; echo "check-package: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"
/usr/bin/qx4410-setup >"$WORK/program.log" 2>&1 &
APP_PID=$!
# The topmost mapped override-redirect window: the drop-down menu once one is open.
drop_down() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | tac | while read -r W; do
    if xwininfo -id "$W" -all 2>/dev/null | grep -q 'Override Redirect State: yes' &&
       xwininfo -id "$W" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$W"; break
    fi
  done
}
MAIN=$(timeout 20 xdotool search --sync --name '^Setup$' | head -n1)
[ -n "$MAIN" ] ||
  { cat "$WORK/program.log" >&2; echo "check-package: no window titled Setup" >&2; exit 1; }
# The instruction window comes up shortly after the main window and takes the keyboard: wait
# for it, then give the keyboard back to the main window.
timeout 20 xdotool search --sync --name '^Instructions for Settings utility$' >/dev/null ||
  { echo "check-package: no instruction window" >&2; exit 1; }
xdotool windowfocus --sync "$MAIN"
xdotool key --window "$MAIN" alt+f
for _ in $(seq 100); do [ -n "$(drop_down)" ] && break; sleep 0.1; done
[ -n "$(drop_down)" ] || { echo "check-package: Alt+F opened no drop-down" >&2; exit 1; }
# The press of E ends the program, so the release that follows may find its window gone: the
# exit status below is what counts.
xdotool key --window "$MAIN" e 2>/dev/null || true
STATUS=""
for _ in $(seq 100); do
  kill -0 "$APP_PID" 2>/dev/null || { STATUS=0; wait "$APP_PID" || STATUS=$?; break; }
  sleep 0.1
done
APP_PID_DONE=$APP_PID
APP_PID=""
[ -n "$STATUS" ] || { APP_PID=$APP_PID_DONE; echo "check-package: File, Exit did not end the program" >&2; exit 1; }
[ "$STATUS" = 0 ] || { cat "$WORK/program.log" >&2; echo "check-package: the program ended with $STATUS" >&2; exit 1; }
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=""

# 6. Removed (and purged), nothing of it stays under /usr.
step "apt-get remove, purge"
DEBIAN_FRONTEND=noninteractive $SUDO $APT remove -y -qq qx4410-setup >"$WORK/apt.log" 2>&1 ||
  { cat "$WORK/apt.log" >&2; echo "check-package: apt-get remove failed" >&2; exit 1; }
# A package without configuration files is forgotten on removal; otherwise purge what is left.
if dpkg-query -W qx4410-setup >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive $SUDO $APT purge -y -qq qx4410-setup >"$WORK/apt.log" 2>&1 ||
    { cat "$WORK/apt.log" >&2; echo "check-package: apt-get purge failed" >&2; exit 1; }
fi
INSTALLED=0
LEFT=$(while read -r F; do
         case "$F" in /usr/*) [ -e "$F" ] && [ ! -d "$F" ] && echo "$F" ;; esac
       done <"$WORK/files"
       # (/usr/local is the machine's own: a CMake install of the project may live there)
       find /usr -path /usr/local -prune -o -name '*qx4410*' -print 2>/dev/null)
[ -z "$LEFT" ] || { echo "check-package: left behind under /usr:" >&2; echo "$LEFT" >&2; exit 1; }

step "all checks passed in $(( $(date +%s) - START )) s"
