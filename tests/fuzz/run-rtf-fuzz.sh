#!/usr/bin/env bash
# Builds the rich-text reader's fuzz target with clang (libFuzzer, ASan,
# UBSan) and runs it. Not part of CI.
#   tests/fuzz/run-rtf-fuzz.sh [seconds]     default 600
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-600}"
out=build/fuzz
mkdir -p "$out" "$out/corpus"
cp -n tests/fuzz/rtf-corpus/* resources/text/*.rtf "$out/corpus/" 2>/dev/null || true
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc $(pkg-config --cflags Qt6Gui) \
  tests/fuzz/RtfReaderFuzz.cpp src/guidance/RtfReader.cpp \
  $(pkg-config --libs Qt6Gui) -o "$out/rtf_fuzz"
# fontconfig keeps its caches to the end of the process, as in the tests.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
"$out/rtf_fuzz" -max_total_time="$seconds" -artifact_prefix="$out/" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
  -dict=tests/fuzz/rtf.dict "$out/corpus"
