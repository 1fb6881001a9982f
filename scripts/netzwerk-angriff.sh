#!/usr/bin/env bash
# The network under attack: 8 honest desks take their values every frame
# while 256 hostile peers (stalled in the hello, stalled in a 15 MiB message,
# silent after the hello, flooding refused input events) come and come again,
# for 5 minutes (or the seconds given); then the peers leave. Fails when the
# honest desks lose more than a tenth of their values a second, a fresh desk
# is not accepted at some moment, the memory grows past the budget of
# messages being read plus a fixed margin, or does not come back to within
# 10 % of its start once the peers are gone. Not part of the test script.
#   scripts/netzwerk-angriff.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

DAUER="${1:-300}"
# What the server may hold beyond the budget: the hello and message
# allowances of every connection, their threads' stacks and the queues.
RAND_MIB="${RAND_MIB:-64}"
scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target bench_netzwerk_angriff -j "${JOBS:-3}" >/dev/null
LOG=build/release/netzwerk-angriff.log
JSON=build/release/netzwerk-angriff.json
if ! ROVU_NETZ_ANGRIFF_DAUER="$DAUER" build/release/bench/bench_netzwerk_angriff \
    --benchmark_out="$JSON" --benchmark_out_format=json >"$LOG" 2>&1; then
  tail -20 "$LOG" >&2
  echo "netzwerk-angriff: the program failed (log: $LOG)" >&2
  exit 1
fi
grep -q "ERROR OCCURRED" "$LOG" && { tail -20 "$LOG" >&2; exit 1; }
wert() { sed -n "s/^ *\"$1\": \([-0-9.e+]*\),\?$/\1/p" "$JSON" | head -1; }
for n in bilder_je_s_vorher bilder_je_s_angriff bilder_je_s_nachher werte_je_s_vorher werte_je_s_angriff \
         werte_je_s_nachher luecke_ms_angriff frisch_ok_angriff frisch_fehl_angriff frisch_mittel_ms_angriff \
         frisch_max_ms_angriff feind_verbindungen feind_getrennt ehrlich_verloren RSS_vorher_MiB RSS_hoechst_MiB \
         RSS_nachher_MiB budget_hoechst_MiB budget_MiB clients_hoechst bild_hoechst_ms; do
  printf '%-26s %s\n' "$n" "$(wert "$n")"
done
fehler=0
pruefen() {
  if ! awk "BEGIN { exit !($2) }"; then
    echo "netzwerk-angriff: $1" >&2
    fehler=1
  fi
}
pruefen "the honest desks lost more than a tenth of their values a second" \
  "$(wert werte_je_s_angriff) >= 0.9 * $(wert werte_je_s_vorher)"
pruefen "a fresh desk was not accepted" "$(wert frisch_fehl_angriff) == 0 && $(wert frisch_ok_angriff) > 0"
pruefen "an honest desk was cut off" "$(wert ehrlich_verloren) == 0"
pruefen "the memory grew past the budget plus ${RAND_MIB} MiB" \
  "$(wert RSS_hoechst_MiB) <= $(wert RSS_vorher_MiB) + $(wert budget_MiB) + $RAND_MIB"
pruefen "the memory did not come back to within 10 % of its start" \
  "$(wert RSS_nachher_MiB) <= 1.10 * $(wert RSS_vorher_MiB)"
echo "netzwerk-angriff: ${DAUER} s of attack, log $LOG"
exit "$fehler"
