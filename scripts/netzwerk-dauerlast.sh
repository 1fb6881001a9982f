#!/usr/bin/env bash
# The network's soak: the headless run steps the demo timetable while 64
# clients send at full rate, for 10 minutes (or the seconds given), with the
# memory sampled every 10 s. Fails when the program crashes or its memory
# after the first minute grows by more than 10 %. Not part of the test script.
#   scripts/netzwerk-dauerlast.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

DAUER="${1:-600}"
scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target bench_netzwerk_last -j "${JOBS:-3}" >/dev/null
LOG=build/release/netzwerk-dauerlast.log
if ! ROVU_NETZ_DAUER="$DAUER" build/release/bench/bench_netzwerk_last >"$LOG" 2>&1; then
  tail -20 "$LOG" >&2
  echo "netzwerk-dauerlast: the program failed (log: $LOG)" >&2
  exit 1
fi
grep -q "ERROR OCCURRED" "$LOG" && { tail -20 "$LOG" >&2; exit 1; }
# RSS of the sample after one minute, and of the last one.
read -r nach_minute letzte < <(awk '/^dauerlast:/ { n++; for (i = 1; i <= NF; i++) if ($i == "RSS") r = $(i + 1);
  if (n == 6) m = r; l = r } END { if (m == "") m = l; print m, l }' "$LOG")
tail -3 "$LOG"
echo "netzwerk-dauerlast: ${DAUER} s, RSS after one minute ${nach_minute} MiB, at the end ${letzte} MiB"
if awk -v a="$nach_minute" -v b="$letzte" 'BEGIN { exit !(b > a * 1.10) }'; then
  echo "netzwerk-dauerlast: memory grew by more than 10 %" >&2
  exit 1
fi
