#!/usr/bin/env bash
# scripts/fuzz on a target whose every input outlasts its time limit (fuzz/slow_unit.cpp, 20 s an
# input against 1 s) fails, naming the target and libFuzzer's time-out: the unit is stopped at
# the limit (one let run to its end passes no check of libFuzzer's).
#   FuzzSlowUnitTest.sh SOURCE_FOLDER BUILD_FOLDER (a build configured with TAVIX_FUZZ)
set -uo pipefail
source_folder=$1
build=$2
output=$(cd "$source_folder" &&
  TAVIX_FUZZ_BUILD="$build" TAVIX_FUZZ_TARGETS=slow_unit TAVIX_FUZZ_SECONDS=10 TAVIX_FUZZ_JOBS=1 scripts/fuzz 2>&1)
status=$?
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
[[ $status -eq 1 ]] || fail "scripts/fuzz ended with $status, not 1"
[[ $output == *"fuzz: failed: slow_unit"* ]] || fail "it did not name the slow target"
[[ $output == *"libFuzzer: timeout"* ]] || fail "it did not show libFuzzer's time-out"
if [[ $failures -gt 0 ]]; then
  echo "--- scripts/fuzz said:"
  echo "$output" | tail -40
  exit 1
fi
echo "scripts/fuzz failed on the slow unit, as it should"
