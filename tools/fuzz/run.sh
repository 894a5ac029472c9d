#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in build-fuzz/ and runs all four at once for
# the given number of seconds each (default 600). Each target's corpus grows in
# build-fuzz/corpus/<target>, findings land in build-fuzz/findings/<target>/, its log in
# build-fuzz/fuzz-<target>.log; a summary of executions and findings is printed at the end.
#
#   apt-get install clang libclang-rt-14-dev   # once; not needed by ./test
#   tools/fuzz/run.sh 600
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-600}"
out=build-fuzz
if [ ! -f "$out/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIGBRIDGE_FUZZ=ON >/dev/null
fi
cmake --build "$out" -j"$(nproc)" --target fuzz_DesignerFile fuzz_InputScript fuzz_Wav fuzz_SaveFile

# target, largest input, seed folders (the first corpus folder is the fuzzer's own)
declare -A max_len=([DesignerFile]=131072 [InputScript]=16384 [Wav]=131072 [SaveFile]=65536)
declare -A seeds=(
  [DesignerFile]="tests/fuzz/seeds/designer assets/scenes assets/templates assets/data"
  [InputScript]="tests/fuzz/seeds/input_script"
  [Wav]="tests/fuzz/seeds/wav assets/audio"
  [SaveFile]="tests/fuzz/seeds/save"
)
pids=()
for t in DesignerFile InputScript Wav SaveFile; do
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  # shellcheck disable=SC2086
  # One forked worker each: a finding is kept and the run goes on, so one known fault does not
  # hide the rest of the run.
  "$out/fuzz_$t" "$out/corpus/$t" ${seeds[$t]} -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/findings/$t/" >"$out/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in DesignerFile InputScript Wav SaveFile; do
  runs=$(grep -o '^#[0-9]*' "$out/fuzz-$t.log" | tail -1 | tr -d '#')
  found=$(find "$out/findings/$t" -type f | wc -l)
  echo "$t: $runs executions, $found findings ($(ls "$out/findings/$t" | sed 's/-.*//' | sort | uniq -c | tr '\n' ' '))"
done
exit $status
