#!/usr/bin/env bash
# Runs a command under an Xvfb server of its own on a free display (Xvfb
# picks the number itself) and stops the server afterwards. The command's
# exit code is returned. Servers starting at the same moment can pick the same
# number, and the loser exits ("server already running"): it is started
# again, up to ten times. Each start gets 30 s: only a hang takes that long, a
# loaded machine never does. The screen is 1280 x 1024 unless
# ROVU_XVFB_BILDSCHIRM names another (as "1280x1000x24").
set -u
bildschirm=${ROVU_XVFB_BILDSCHIRM:-1280x1024x24}
nummer=$(mktemp)
fehler=$(mktemp)
anzeige=""
for versuch in 1 2 3 4 5 6 7 8 9 10; do
  : >"$nummer"
  Xvfb -displayfd 1 -screen 0 "$bildschirm" -nolisten tcp >"$nummer" 2>"$fehler" &
  server=$!
  ende=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$ende" ]; do
    [ -s "$nummer" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  anzeige=$(head -n1 "$nummer")
  [ -n "$anzeige" ] && break
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  sleep "0.$((RANDOM % 5))"
done
if [ -z "$anzeige" ]; then
  echo "mit-xvfb: Xvfb did not start ($versuch tries); its last words:" >&2
  tail -n 5 "$fehler" >&2
  rm -f "$nummer" "$fehler"
  exit 1
fi
rm -f "$nummer" "$fehler"
DISPLAY=":$anzeige" "$@"
ergebnis=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $ergebnis
