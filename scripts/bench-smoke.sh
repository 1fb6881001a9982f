#!/usr/bin/env bash
# Runs every benchmark of a build once, on small data and for a minimal time
# (ROVU_BENCH_SMOKE shrinks the generated data), so none can rot unseen. No
# figure is judged; a benchmark that fails or reports an error fails the run.
#   scripts/bench-smoke.sh build/ci
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD="${1:?usage: scripts/bench-smoke.sh <build folder>}"
failed=0
for bench in "$BUILD"/bench/bench_*; do
  [ -x "$bench" ] || continue
  start=$SECONDS
  # The output window's frame rate needs a real window system.
  runner=()
  [ "$(basename "$bench")" = bench_fenster_bild ] && runner=(env QT_QPA_PLATFORM=xcb scripts/mit-xvfb.sh)
  if ! out=$(ROVU_BENCH_SMOKE=1 "${runner[@]}" "$bench" --benchmark_min_time=0.001 2>&1) || grep -q "ERROR OCCURRED" <<<"$out"; then
    echo "$out"
    echo "bench-smoke: $(basename "$bench") failed" >&2
    failed=1
  else
    echo "bench-smoke: $(basename "$bench") ran ($((SECONDS - start)) s)"
  fi
done
exit "$failed"
