#!/usr/bin/env bash
# The network under attack, as the program meets it: the simulator runs RB
# 2701 of the demo timetable in its window (under an Xvfb server of its own)
# with its server started and every frame sending; 8 honest desks take their
# values while hostile peers come and come again for 5 minutes (or the seconds
# given), none of them throttled: stalled in their hello, stalled in a 15 MiB
# message, silent after the hello, flooding refused events and connecting
# anew every few seconds, and 128 desks that ask for everything and read
# nothing (each asking for a 64 KiB receive buffer); then the peers leave.
# FALL picks another case: "voll" (120 desks that read nothing hold, with the
# honest ones, every desk place, and nobody else comes), "vollsystem" and
# "voll4m" (the same with the system's own receive buffers, which it grows to
# megabytes, and with 4 MiB: their systems take data for minutes, and they
# are cut only once it stops),
# "stumm500" (connections silent from the start, from 500 loopback addresses,
# beside fresh desks that wait 0.1 to 0.3 s before their hello), "anfang500" and
# "gestockt500" (the same with hellos stalled after their first bytes, or after
# 50,000 bytes),
# "meldungen500" (refused hellos from 500 loopback addresses). The honest
# desks, four of them with receive buffers of 2 to 8 KiB and one taking 16
# KB/s, count the frames drawn (the cab-function states come once a frame),
# the values per frame (a value message that changes none is a repeat), the
# bytes they get and how late the simulated clock's seconds come. Fails when
# the honest desks get less than 75 % of their frames during the attack, a
# desk that reads nothing is not cut off where its buffer is small, a fresh desk is served in fewer than 95 % of its tries once
# those are gone, an honest desk is cut off, the program's memory grows past
# the budget of messages being read plus a fixed margin, or it does not come
# back to within 10 % of its start. Not part of the test script.
#   scripts/netzwerk-angriff.sh [seconds]
#   PRESET=ci scripts/netzwerk-angriff.sh   a build of another preset
#   FALL=voll scripts/netzwerk-angriff.sh 120
set -euo pipefail
cd "$(dirname "$0")/.."

DAUER="${1:-300}"
PRESET="${PRESET:-release}"
# What the program may hold beyond the budget: the hello and message
# allowances of every connection, their threads' stacks and the queues.
RAND_MIB="${RAND_MIB:-64}"
scripts/install-deps.sh >/dev/null
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" --target rovu netzwerk_angriff -j "${JOBS:-3}" >/dev/null
BUILD="build/$PRESET"
LOG="$BUILD/netzwerk-angriff.log"
FIGUREN="$BUILD/netzwerk-angriff.txt"
if ! scripts/mit-xvfb.sh "$BUILD/bench/netzwerk_angriff" "$BUILD/rovu" "$LOG" "$DAUER" >"$FIGUREN"; then
  tail -20 "$LOG" >&2
  echo "netzwerk-angriff: the soak failed (the program's log: $LOG)" >&2
  exit 1
fi
wert() { awk -v n="$1" '$1 == n { print $2; exit }' "$FIGUREN"; }
for n in bilder_je_s_vorher bilder_je_s_angriff bilder_je_s_nachher werte_je_bild_vorher werte_je_bild_angriff \
         werte_je_bild_nachher werte_je_s_vorher werte_je_s_angriff werte_je_s_nachher bytes_je_s_vorher bytes_je_s_angriff \
         bytes_je_s_nachher luecke_ms_angriff verzug_ms_median_vorher verzug_ms_max_vorher verzug_ms_median_angriff \
         verzug_ms_max_angriff verzug_ms_median_nachher verzug_ms_max_nachher frisch_ok_angriff \
         frisch_fehl_angriff frisch_ok_ohne_taube frisch_fehl_ohne_taube frisch_erster_ok_s frisch_mittel_ms_angriff frisch_max_ms_angriff \
         feind_verbindungen feind_getrennt taube taube_verbunden taube_weg taube_letzte_s ehrlich_verloren ehrlich_getrennt \
         RSS_vorher_MiB RSS_hoechst_MiB RSS_nachher_MiB budget_MiB programm_cpu_s; do
  printf '%-26s %s\n' "$n" "$(wert "$n")"
done
grep '^taube_gehalten_' "$FIGUREN" || true
fehler=0
pruefen() {
  if ! awk "BEGIN { exit !($2) }"; then
    echo "netzwerk-angriff: $1" >&2
    fehler=1
  fi
}
pruefen "the honest desks got less than 75 % of their frames" \
  "$(wert bilder_je_s_angriff) >= 0.75 * $(wert bilder_je_s_vorher) && $(wert bilder_je_s_vorher) > 0"
if [ "$(wert taube_muessen_weg)" = 1 ]; then
  pruefen "a desk that reads nothing was not cut off" "$(wert taube_weg) == $(wert taube)"
  pruefen "fresh desks were served in fewer than 95 % of their tries once those were gone" \
    "$(wert frisch_ok_ohne_taube) > 0 && $(wert frisch_ok_ohne_taube) >= 0.95 * ($(wert frisch_ok_ohne_taube) + $(wert frisch_fehl_ohne_taube))"
fi
pruefen "an honest desk was cut off" "$(wert ehrlich_verloren) == 0 && $(wert ehrlich_getrennt) == 0"
pruefen "the memory grew past the budget plus ${RAND_MIB} MiB" \
  "$(wert RSS_hoechst_MiB) <= $(wert RSS_vorher_MiB) + $(wert budget_MiB) + $RAND_MIB"
pruefen "the memory did not come back to within 10 % of its start" \
  "$(wert RSS_nachher_MiB) <= 1.10 * $(wert RSS_vorher_MiB)"
echo "netzwerk-angriff: ${DAUER} s of attack on the program, its log $LOG"
exit "$fehler"
