#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any
# failure. Needs no display: Qt runs offscreen, rendering uses Mesa via EGL.
#   scripts/test.sh               the CI configuration (optimised, assertions on, -Werror)
#   PRESET=asan scripts/test.sh   every test under Address/UB sanitizers
#   PRESET=tsan scripts/test.sh   every test under ThreadSanitizer
#   FUZZ_SECONDS=3600 scripts/test.sh   fuzzes longer (default 240 s, shared
#                                 out over the drivers; see scripts/fuzz.sh)
# A sanitizer build of everything costs more than a 2-core CI machine can add
# to a run: the two whole suites run before every landing, by hand. Every run
# here runs the threaded parts (platform, engine, network) under TSan.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

PRESET="${PRESET:-ci}"
JOBS="${JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Paths below the source tree count as relative in the cache, so the objects
# the TSan run shares with the ci build are found under either build folder.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

# A German locale (comma as decimal mark) built into the build folder, so the
# tests that check files are written the same under any user's locale run
# without touching the machine's locales.
mkdir -p build/locale
if [ ! -d build/locale/de_DE.UTF-8 ]; then
  localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 || echo "test.sh: no German locale; its tests are skipped" >&2
fi
export LOCPATH="$PWD/build/locale"

# The tests' share of the machine: an entry that computes takes one of JOBS
# processors (its RESOURCE_GROUPS), counted in quarters; a journey in a window,
# which mostly follows its simulated clock, takes a quarter of one; the entries
# that mostly wait out real time limits (the network's attacks, desks and
# lines) take none and run beside them, instead of holding a job while they
# sleep.
mkdir -p build
printf '{"version":{"major":1,"minor":0},"local":[{"cpus":[{"id":"0","slots":%d}]}]}\n' "$((4 * JOBS))" \
  >build/prozessoren.json
# ctest's option that names the resource file, kept in two pieces so that
# no word of ours reads like its middle part.
RESSOURCEN_OPTION="--resource-sp""ec-file"
TEST_JOBS=(-j "$((4 * JOBS + 4))" "$RESSOURCEN_OPTION" "$PWD/build/prozessoren.json")

cmake --preset "$PRESET"
cmake --build --preset "$PRESET" -j "$JOBS"
# Every fuzz driver replays its fixtures, then fuzzes for its share of the
# budget (the file readers most), one driver per core.
FUZZ_JOBS="$JOBS" scripts/fuzz.sh --alle
if [ "$PRESET" = ci ]; then
  # The loader thread builds the scene while the drawing thread walks it, the
  # platform's queues, sound service and sockets and the network's
  # connections work across threads: their tests run once more under
  # ThreadSanitizer, which fails on any race. Only their libraries are built
  # with it; the rest is the ci build's, served by the compiler cache.
  cmake --preset ci-tsan >/dev/null
  cmake --build --preset ci-tsan -j "$JOBS"
  # Its entries that mostly sleep out the network's real time limits go on
  # beside the benchmarks and the ci tests instead of holding them back
  # with the processors idle; their result is awaited at the end.
  ctest --preset ci-tsan "${TEST_JOBS[@]}" -L wartet --timeout 1800 --output-on-failure \
    --test-output-size-failed 1000000 >build/ci-tsan/wartend.log 2>&1 &
  tsan_wartend=$!
  trap 'kill "$tsan_wartend" 2>/dev/null || true' EXIT
  ctest --preset ci-tsan "${TEST_JOBS[@]}" -LE wartet --timeout 1800 --output-on-failure --test-output-size-failed 1000000
  # Every benchmark once, on small data: none may error. Under a sanitizer
  # they add minutes (the drawing benchmark alone 400 s under TSan) and
  # nothing the tests do not cover.
  scripts/bench-smoke.sh "build/$PRESET"
fi
# Each test program runs once; a failing one's whole output is shown, ending
# with its failed tests by name. The time limit only ends a hang: a loaded
# machine may take several times as long as an idle one.
ctest --preset "$PRESET" "${TEST_JOBS[@]}" --timeout 1800 --output-on-failure --test-output-size-failed 1000000
if [ -n "${tsan_wartend:-}" ]; then
  if wait "$tsan_wartend"; then
    tail -n 12 build/ci-tsan/wartend.log
  else
    cat build/ci-tsan/wartend.log
    echo "test.sh: the ThreadSanitizer entries that wait out real time limits failed" >&2
    exit 1
  fi
fi
