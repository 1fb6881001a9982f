#!/usr/bin/env bash
# Builds the fuzz drivers of tools/fuzz (the "fuzz" preset: clang's libFuzzer
# with Address and UB sanitizers, into build/fuzz) and runs them.
#   scripts/fuzz.sh dds 600       the DDS reader's driver for 600 seconds
#   scripts/fuzz.sh --alle        every driver, sharing FUZZ_SECONDS (default
#                                 240) seconds of fuzzing, FUZZ_JOBS at a time
# The drivers: dds, xml, b3d, lsb, ls, dem, demtrans, st3, bild, x, ls3, reg, gruppe,
# wav, fzg, ftd, trn, fpn, fpl, pult (files), tcp, tcpstrom, fahrpult,
# ausbilder, ift (what network peers send).
# Every run first replays a driver's fixtures, each once: the files in
# tests/fixtures/<name> (and the extra folders its entry below names); a
# crash or a hang there fails at once and names the file. Then the driver
# fuzzes from them with a fixed seed, a per-input time limit and a memory
# limit, so a run is repeatable and a hang or a blow-up fails within seconds.
# With --alle the seconds are shared out by the weights below, the file
# readers first. A finding is kept in build/fuzz/findings-<name>/ to be
# checked in as a fixture.
#   FUZZ_TIMEOUT (s per input, default 10), FUZZ_RSS_MB (default 2048),
#   FUZZ_SEED (default 1), FUZZ_JOBS (drivers at a time, default nproc;
#   also the parallel compiles)
set -euo pipefail
cd "$(dirname "$0")/.."

# name:weight[:extra fixture folders, comma-separated]
TREIBER=(
  dds:60 xml:60 bild:40:dds x:30:gfx,models ls3:40 b3d:20 lsb:20 ls:20 dem:20 demtrans:15 st3:20 reg:20 gruppe:10 wav:20
  fzg:20 ftd:20 trn:20 fpn:15 fpl:10 pult:15
  tcp:15 tcpstrom:15:tcp fahrpult:15:tcp ausbilder:15:tcp ift:10:tcpstrom
)

TIMEOUT="${FUZZ_TIMEOUT:-10}"
RSS_MB="${FUZZ_RSS_MB:-2048}"
SEED="${FUZZ_SEED:-1}"
JOBS="${FUZZ_JOBS:-$(nproc)}"
OUT=build/fuzz

eintrag() {
  local t
  for t in "${TREIBER[@]}"; do
    if [ "${t%%:*}" = "$1" ]; then
      echo "$t"
      return 0
    fi
  done
  echo "fuzz: unknown driver '$1' (known: $(printf '%s ' "${TREIBER[@]%%:*}"))" >&2
  return 1
}

# Builds the drivers named (all without names); the compiler's output goes
# to a log that is shown when the build fails, and whatever the compiler
# said besides the build's progress (its warnings) is shown either way.
bauen() {
  local ziele=() n
  for n in "$@"; do ziele+=("fuzz_$n"); done
  [ ${#ziele[@]} -gt 0 ] || ziele=(rovu_fuzz)
  cmake --preset fuzz >/dev/null
  mkdir -p "$OUT"
  if ! cmake --build --preset fuzz -j "$JOBS" --target "${ziele[@]}" >"$OUT/bau.log" 2>&1; then
    tail -60 "$OUT/bau.log" >&2
    echo "fuzz: the build failed (log: $OUT/bau.log)" >&2
    return 1
  fi
  if grep -q 'warning:' "$OUT/bau.log"; then
    grep -v -e '^\[[0-9]*/[0-9]*\] ' -e '^ninja: ' "$OUT/bau.log" >&2 || true
    echo "fuzz: the build gave $(grep -c 'warning:' "$OUT/bau.log") compiler warnings (log: $OUT/bau.log)" >&2
  fi
}

# Replays the fixtures of driver $1, then fuzzes it for $2 seconds (none for 0).
laufen() {
  local name="$1" sekunden="$2" eintrag ordner f
  eintrag="$(eintrag "$name")"
  local ordner_liste=("tests/fixtures/$name")
  local extra="${eintrag#*:}"
  extra="${extra#*:}"
  if [ "$extra" != "${eintrag#*:}" ]; then
    IFS=, read -r -a zusatz <<<"$extra"
    for ordner in "${zusatz[@]}"; do ordner_liste+=("tests/fixtures/$ordner"); done
  fi
  local fixtures=()
  for ordner in "${ordner_liste[@]}"; do
    if [ -d "$ordner" ]; then
      while IFS= read -r -d '' f; do fixtures+=("$f"); done < <(find "$ordner" -maxdepth 1 -type f -print0 | sort -z)
    fi
  done
  # Where the coverage tracing sees compared pointers, their values steer the
  # mutations: without address randomisation the same seed gives the same run.
  local feste=()
  if setarch "$(uname -m)" -R true 2>/dev/null; then feste=(setarch "$(uname -m)" -R); fi
  local grenzen=(-timeout="$TIMEOUT" -rss_limit_mb="$RSS_MB" -malloc_limit_mb="$RSS_MB" -max_len=4096)
  local funde="$OUT/findings-$name" log="$OUT/fuzz-$name.log"
  mkdir -p "$funde"
  if [ ${#fixtures[@]} -gt 0 ]; then
    local replay="$OUT/fuzz-$name-fixtures.log"
    if ! "${feste[@]}" "$OUT/fuzz-$name" "${grenzen[@]}" -artifact_prefix="$funde/" "${fixtures[@]}" >"$replay" 2>&1; then
      tail -40 "$replay" >&2
      local gescheitert
      gescheitert="$(grep -o '^Running: .*' "$replay" | tail -1 | cut -c10- || true)"
      echo "fuzz $name: FAILED on the fixture ${gescheitert:-?} (log: $replay)" >&2
      return 1
    fi
  fi
  if [ "$sekunden" -le 0 ]; then
    echo "fuzz $name: ${#fixtures[@]} fixtures replayed"
    return 0
  fi
  # A fresh corpus from the fixtures each run, so the same seed gives the same run.
  rm -rf "$OUT/corpus-$name"
  mkdir -p "$OUT/corpus-$name"
  if [ ${#fixtures[@]} -gt 0 ]; then cp "${fixtures[@]}" "$OUT/corpus-$name/"; fi
  # The fuzzer's chatter goes to a log; on a finding its tail is shown.
  if "${feste[@]}" "$OUT/fuzz-$name" -max_total_time="$sekunden" -seed="$SEED" -reload=0 "${grenzen[@]}" \
    -print_final_stats=1 -artifact_prefix="$funde/" "$OUT/corpus-$name" >"$log" 2>&1; then
    echo "fuzz $name: ${#fixtures[@]} fixtures replayed, clean for ${sekunden}s" \
         "($(grep -m1 -o 'number_of_executed_units: [0-9]*' "$log" || true))"
  else
    tail -60 "$log" >&2
    local fund
    fund="$(grep -o "Test unit written to .*" "$log" | tail -1 | cut -c22- || true)"
    echo "fuzz $name: FAILED (seed $SEED, log: $log)" >&2
    if [ -n "$fund" ]; then
      echo "fuzz $name: the input is $fund; once mended, check it in under tests/fixtures/$name/" \
           "with a name that says what it holds, so the driver replays it first" >&2
    fi
    return 1
  fi
}

if [ "${1:-}" = "--alle" ]; then
  budget="${FUZZ_SECONDS:-240}"
  bauen
  summe=0
  for t in "${TREIBER[@]}"; do
    gewicht="${t#*:}"
    summe=$((summe + ${gewicht%%:*}))
  done
  # JOBS drivers at a time, each on one core; a failure is reported when its
  # driver ends, and the others still run.
  fehler=0
  laufend=0
  for t in "${TREIBER[@]}"; do
    gewicht="${t#*:}"
    laufen "${t%%:*}" $((budget * ${gewicht%%:*} / summe)) &
    laufend=$((laufend + 1))
    if [ "$laufend" -ge "$JOBS" ]; then
      wait -n || fehler=1
      laufend=$((laufend - 1))
    fi
  done
  while [ "$laufend" -gt 0 ]; do
    wait -n || fehler=1
    laufend=$((laufend - 1))
  done
  exit "$fehler"
fi

NAME="${1:?usage: scripts/fuzz.sh <name> <seconds> | scripts/fuzz.sh --alle}"
eintrag "$NAME" >/dev/null
bauen "$NAME"
laufen "$NAME" "${2:-60}"
