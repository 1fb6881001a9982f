#!/usr/bin/env bash
# Runs a command under an Xvfb server of its own on a free display (Xvfb
# picks the number itself, so parallel runs never race for one) and stops
# the server afterwards. The command's exit code is returned. The server gets
# 30 s to start: only a hang takes that long, a loaded machine never does.
set -u
nummer=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$nummer" 2>/dev/null &
server=$!
ende=$((SECONDS + 30))
while [ "$SECONDS" -lt "$ende" ]; do
  [ -s "$nummer" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
anzeige=$(head -n1 "$nummer")
rm -f "$nummer"
if [ -z "$anzeige" ]; then
  echo "mit-xvfb: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$anzeige" "$@"
ergebnis=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $ergebnis
