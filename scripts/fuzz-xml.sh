#!/usr/bin/env bash
# Builds the XML reader's libFuzzer driver with clang and runs it for a
# bounded time (default 60 s) on the seed files of tests/fixtures/xml/.
#   scripts/fuzz-xml.sh [seconds]
# Exits non-zero when the fuzzer finds a crash, a leak or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_TO_RUN="${1:-60}"
CXX="${FUZZ_CXX:-clang++-14}"
OUT=build/fuzz-xml
mkdir -p "$OUT/corpus"

SOURCES=(tools/fuzz/XmlFuzz.cpp src/foundation/*.cpp src/platform/*.cpp src/platform/fs/*.cpp
         src/platform/registry/*.cpp src/platform/thread/*.cpp)
LAUNCHER=""
command -v ccache >/dev/null 2>&1 && LAUNCHER=ccache
$LAUNCHER "$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc "${SOURCES[@]}" -o "$OUT/xml_fuzz" -pthread

cp -n tests/fixtures/xml/* "$OUT/corpus/" 2>/dev/null || true
# Reports of bad files go to standard error by the thousand: close it for
# the target; libFuzzer still prints what it finds.
"$OUT/xml_fuzz" "$OUT/corpus" -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -close_fd_mask=2 \
  -timeout=10 -rss_limit_mb=2048
