#!/usr/bin/env bash
# Runs a command on the X display $DISPLAY under a small window manager
# (openbox) of its own and stops the manager afterwards; the command's exit
# code is returned. The command learns in ROVU_FENSTERVERWALTUNG whether the
# manager runs ("openbox") or could not start ("fehlt"), so a test can skip.
set -u
marke=$(mktemp -u)
verwaltung=""
if command -v openbox >/dev/null 2>&1; then
  # Private settings and caches, so the tests never read the user's.
  heim=$(mktemp -d)
  XDG_CONFIG_HOME="$heim" XDG_CACHE_HOME="$heim" openbox --sm-disable --startup "touch $marke" >/dev/null 2>&1 &
  verwaltung=$!
  # 30 s: only a hang takes that long, a loaded machine never does.
  ende=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$ende" ]; do
    [ -e "$marke" ] && break
    kill -0 "$verwaltung" 2>/dev/null || break
    sleep 0.05
  done
fi
if [ -n "$verwaltung" ] && [ -e "$marke" ]; then
  export ROVU_FENSTERVERWALTUNG=openbox
else
  echo "mit-fensterverwaltung: openbox did not start" >&2
  export ROVU_FENSTERVERWALTUNG=fehlt
fi
"$@"
ergebnis=$?
if [ -n "$verwaltung" ]; then
  kill "$verwaltung" 2>/dev/null
  wait "$verwaltung" 2>/dev/null
  rm -rf "$heim"
fi
rm -f "$marke"
exit $ergebnis
