#!/bin/sh
# Builds the libFuzzer targets with clang (SETUP_FUZZ=ON: everything instrumented, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each one briefly, starting from a
# copy of its seed corpus so that fuzz/corpus only ever holds the committed seeds. A finding
# fails the run; the input that caused it is kept in <build>/fuzz/artifacts.
# FUZZ_SECONDS sets the time per target (default 20), FUZZ_BUILD_DIR the build directory,
# SETUP_TEST_JOBS the compile jobs (default: every core).
set -e
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-20}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
TARGETS="rtf:rtf_reader_fuzz bmp:bmp_reader_fuzz jpeg:jpeg_image_fuzz description:description_reader_fuzz xsettings:xsettings_reader_fuzz"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETUP_FUZZ=ON -DSETUP_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j "${SETUP_TEST_JOBS:-$(nproc)}" --target $(for T in $TARGETS; do printf '%s ' "${T#*:}"; done)

WORK="$BUILD/fuzz/smoke"
ARTIFACTS="$BUILD/fuzz/artifacts"
rm -rf "$WORK"
mkdir -p "$WORK" "$ARTIFACTS"
FAILED=""
for T in $TARGETS; do
  CORPUS=${T%%:*}
  TARGET=${T#*:}
  mkdir -p "$WORK/$CORPUS"
  cp fuzz/corpus/"$CORPUS"/* "$WORK/$CORPUS/"
  LOG="$WORK/$TARGET.log"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$BUILD/fuzz/$TARGET" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
       -dict=fuzz/"$CORPUS".dict -artifact_prefix="$ARTIFACTS/$TARGET-" -print_final_stats=1 \
       "$WORK/$CORPUS" >"$LOG" 2>&1; then
    RUNS=$(sed -n 's/^stat::number_of_executed_units: *//p' "$LOG")
    echo "fuzz-smoke: $TARGET: $RUNS runs in ${SECONDS_EACH}s, no findings"
  else
    echo "fuzz-smoke: $TARGET FAILED; the end of its log ($LOG):" >&2
    tail -n 40 "$LOG" >&2
    FAILED="$FAILED $TARGET"
  fi
done
if [ -n "$FAILED" ]; then
  echo "fuzz-smoke: findings in$FAILED; inputs in $ARTIFACTS" >&2
  exit 1
fi
