#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any
# failure. Needs no display: Qt runs offscreen, rendering uses Mesa via EGL.
#   scripts/test.sh            the CI configuration (optimised, assertions on, -Werror)
#   PRESET=asan scripts/test.sh   the same under Address/UB sanitizers
#   PRESET=tsan scripts/test.sh   the same under ThreadSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

PRESET="${PRESET:-ci}"
JOBS="${JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# A German locale (comma as decimal mark) built into the build folder, so the
# tests that check files are written the same under any user's locale run
# without touching the machine's locales.
mkdir -p build/locale
if [ ! -d build/locale/de_DE.UTF-8 ]; then
  localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 || echo "test.sh: no German locale; its tests are skipped" >&2
fi
export LOCPATH="$PWD/build/locale"

cmake --preset "$PRESET"
cmake --build --preset "$PRESET" -j "$JOBS"
# Fuzz drivers run for a bounded time each (the file readers longest); the
# test summary comes last.
for driver in dds:60 xml:60 b3d:20 lsb:20 ls:20 dem:20 st3:20 bild:40 x:30 ls3:40 reg:20 demtrans:15 wav:20 fzg:20 trn:20 ftd:20 fpn:15 fpl:10; do
  scripts/fuzz.sh "${driver%%:*}" "${driver##*:}"
done
# The loader thread builds the scene while the drawing thread walks it: the
# engine's tests run once more under ThreadSanitizer, which fails on any race.
if [ "$PRESET" = ci ]; then
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target test_engine3d -j "$JOBS"
  LP_NUM_THREADS=0 TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" build/tsan/tests/engine3d/test_engine3d --gtest_brief=1
fi
# Every benchmark once, on small data: none may error.
scripts/bench-smoke.sh "build/$PRESET"
# Each test program runs once; a failing one's whole output is shown, ending
# with its failed tests by name.
ctest --preset "$PRESET" -j "$JOBS" --timeout 600 --output-on-failure --test-output-size-failed 1000000
