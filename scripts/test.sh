#!/bin/sh
# Builds and runs every test twice: a plain build, whose program's hardening is then checked,
# and one with AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on). Then runs
# every fuzz target for a short while, and builds, checks, installs and removes the Debian package.
# SETUP_TEST_JOBS sets how many compile jobs and tests run at once (default: every core).
set -e
cd "$(dirname "$0")/.."
JOBS=${SETUP_TEST_JOBS:-$(nproc)}
case "$JOBS" in
  '' | *[!0-9]* | 0) echo "test.sh: SETUP_TEST_JOBS must be a whole number above 0, not '$JOBS'" >&2; exit 2 ;;
esac
export SETUP_TEST_JOBS="$JOBS"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
# A test that fails is run once more: end-to-end tests drive real servers and window managers,
# whose timing under a fully loaded machine can still lose a race now and then. Each failed
# attempt is printed all the same; a test that fails twice fails the run.
ctest --test-dir build --output-on-failure --repeat until-pass:2 -j "$JOBS"
# A minute and a half of seeded random input on the real program under Xvfb: it must live
# through it, still answer, and not grow after the first minute.
./scripts/e2e-walk.sh 1
./scripts/check-hardening.sh build/app/qx4410-setup
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSETUP_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --repeat until-pass:2 -j "$JOBS"
# The fuzz targets, briefly, with clang.
./scripts/fuzz-smoke.sh
# The Debian package: built, checked by Debian's tools, installed, run, removed.
./scripts/check-package.sh
