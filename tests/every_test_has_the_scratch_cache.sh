#!/bin/sh
# Every test of the suite, gtest's cases and add_test's scripts alike, has the build's scratch
# cache in its environment, so none writes the content check's entries into the user's cache.
# Arguments: ctest, the build folder, the scratch cache.
set -eu
ctest=$1 build=$2 cache=$3
total=$("$ctest" --test-dir "$build" --show-only | sed -n 's/^Total Tests: //p')
with=$("$ctest" --test-dir "$build" --show-only=json-v1 | grep -cF "\"FPSGAME_CACHE=$cache\"")
echo "$with of $total tests have FPSGAME_CACHE=$cache"
[ "$with" -eq "$total" ]
