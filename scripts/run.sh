#!/usr/bin/env bash
# Installs what is missing, builds the simulator (release preset) and starts
# it. Without a data folder of your own it drives the bundled demo route in
# data/demo/. On a desktop the window opens on your display; without a display
# it says how to start it under Xvfb.
#   scripts/run.sh               build and start
#   ROVU_XVFB=1 scripts/run.sh   start on a virtual display (a server without a desktop)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

JOBS="${JOBS:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target rovu

PROGRAMM=build/release/rovu
if [ "${ROVU_XVFB:-0}" = 1 ]; then
  exec scripts/mit-xvfb.sh "$PROGRAMM"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display found. The simulator is built: $PROGRAMM" >&2
  echo "run.sh: start it on a virtual display with   ROVU_XVFB=1 scripts/run.sh" >&2
  echo "run.sh: (or: scripts/mit-xvfb.sh $PROGRAMM)" >&2
  exit 1
fi
exec "$PROGRAMM"
