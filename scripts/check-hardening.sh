#!/bin/sh
# Checks that the built program carries its hardening: a position-independent executable,
# full RELRO (a read-only relocation segment, every symbol bound at start), stack-protector
# canaries, glibc's fortified (*_chk) calls, and no RPATH or RUNPATH, so that the driver
# library, opened by its bare name, is searched for on the dynamic loader's trusted path only.
# Usage: scripts/check-hardening.sh [program]   (default: build/app/qx4410-setup)
set -e
cd "$(dirname "$0")/.."
PROGRAM=${1:-build/app/qx4410-setup}

if [ ! -f "$PROGRAM" ]; then
  echo "check-hardening: $PROGRAM does not exist; build it first" >&2
  exit 1
fi
command -v readelf >/dev/null || { echo "check-hardening: readelf (binutils) is missing" >&2; exit 1; }

HEADER=$(readelf -h -W "$PROGRAM")
SEGMENTS=$(readelf -l -W "$PROGRAM")
DYNAMIC=$(readelf -d -W "$PROGRAM")
SYMBOLS=$(readelf --dyn-syms -W "$PROGRAM")

FAILED=0
miss() {
  echo "check-hardening: $PROGRAM: $1" >&2
  FAILED=1
}

echo "$HEADER" | grep -Eq '^ *Type: +DYN' || miss "not a position-independent executable (ELF type is not DYN)"
echo "$DYNAMIC" | grep -Eq '\(FLAGS_1\).*\bPIE\b' || miss "no PIE flag in FLAGS_1 (linked without -pie?)"
echo "$SEGMENTS" | grep -q 'GNU_RELRO' || miss "no GNU_RELRO segment (linked without -z relro)"
echo "$DYNAMIC" | grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' ||
  miss "symbols are bound lazily: no BIND_NOW or FLAGS_1 NOW (linked without -z now)"
echo "$SYMBOLS" | grep -q '__stack_chk_fail' || miss "__stack_chk_fail is not referenced (built without -fstack-protector-strong)"
echo "$SYMBOLS" | grep -Eq '__[a-z0-9_]+_chk(@|$| )' ||
  miss "no fortified *_chk call is referenced (built without -D_FORTIFY_SOURCE=2 and optimisation)"
if echo "$DYNAMIC" | grep -Eq '\((RPATH|RUNPATH)\)'; then
  miss "has $(echo "$DYNAMIC" | grep -Eo '\((RPATH|RUNPATH)\).*' | tr '\n' ' ')- the driver library could be found outside the trusted path"
fi

if [ "$FAILED" -ne 0 ]; then
  echo "check-hardening: $PROGRAM is not hardened as it must be" >&2
  exit 1
fi
FORTIFIED=$(echo "$SYMBOLS" | grep -Eo '__[a-z0-9_]+_chk\b' | sort -u | tr '\n' ' ')
echo "check-hardening: $PROGRAM: PIE, full RELRO, stack protector, fortified ($FORTIFIED), no RPATH/RUNPATH"
