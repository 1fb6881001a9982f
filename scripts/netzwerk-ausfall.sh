#!/usr/bin/env bash
# Measures desks through outages on lines of their own (network namespaces
# joined by tun lines; needs root or a user namespace of one's own): DESKS
# desks whose links drop for SECONDS seconds, on lines of 0.2, 0.4 and 0.6 s
# round trips, reading every value of a run's frames. LOSS (a share) and
# BUFFER (bytes, the desks' receive buffers) make the lines poor; with
# SECONDS 0 the links never drop and the desks are watched for DURATION
# seconds. Prints how many lost their place, how soon they had values again
# and the worst lag. Not part of the test script.
# With SYSTEM_INTERVAL=1 the server leaves the retry interval to its system,
# as where the system cannot bound it (Linux before 6.15).
#   scripts/netzwerk-ausfall.sh [DESKS [SECONDS [LOSS [BUFFER [DURATION]]]]]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh >/dev/null
cmake --preset ci >/dev/null
cmake --build --preset ci --target test_network -j "${JOBS:-3}" >/dev/null
[ -n "${SYSTEM_INTERVAL:-}" ] && export ROVU_AUSFALL_SYSTEMABSTAND=1
ROVU_AUSFALL_PULTE="${1:-8}" ROVU_AUSFALL_SEKUNDEN="${2:-60}" ROVU_AUSFALL_VERLUST="${3:-0}" \
  ROVU_AUSFALL_PUFFER="${4:-0}" ROVU_AUSFALL_DAUER="${5:-0}" \
  build/ci/tests/network/test_network --gtest_filter=FahrpultLeitung.Ausfallmessung --gtest_color=no |
  grep -E "^Ausfallmessung|OK|FAILED|Failure|SKIPPED" 
