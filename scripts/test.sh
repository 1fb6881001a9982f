#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any
# failure. Needs no display: Qt runs offscreen, rendering uses Mesa via EGL.
#   scripts/test.sh            the CI configuration (optimised, assertions on, -Werror)
#   PRESET=asan scripts/test.sh   every test under Address/UB sanitizers
#   PRESET=tsan scripts/test.sh   every test under ThreadSanitizer
# A sanitizer build of everything takes about 80 (ASan/UBSan) and 46 (TSan)
# CPU minutes with an empty compiler cache, more than a 2-core CI machine can
# add to a run: the two whole suites run before every landing, by hand, and
# every run here runs the threaded parts (platform, engine) under TSan.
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
for driver in dds:60 xml:60 b3d:20 lsb:20 ls:20 dem:20 st3:20 bild:40 x:30 ls3:40 reg:20 demtrans:15 wav:20 fzg:20 trn:20 ftd:20 fpn:15 fpl:10 pult:15 tcp:15 tcpstrom:15 fahrpult:15 ausbilder:15 ift:10; do
  scripts/fuzz.sh "${driver%%:*}" "${driver##*:}"
done
# The loader thread builds the scene while the drawing thread walks it, and
# the platform's queues, sound service and sockets work across threads: their
# tests run once more under ThreadSanitizer, which fails on any race.
if [ "$PRESET" = ci ]; then
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan --target test_platform test_engine3d -j "$JOBS"
  for t in platform engine3d; do
    LP_NUM_THREADS=0 TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp" "build/tsan/tests/$t/test_$t" --gtest_brief=1
  done
  # Every benchmark once, on small data: none may error. Under a sanitizer
  # they add minutes (the drawing benchmark alone 400 s under TSan) and
  # nothing the tests do not cover.
  scripts/bench-smoke.sh "build/$PRESET"
fi
# Each test program runs once; a failing one's whole output is shown, ending
# with its failed tests by name.
ctest --preset "$PRESET" -j "$JOBS" --timeout 600 --output-on-failure --test-output-size-failed 1000000
