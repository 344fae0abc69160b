#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build/fuzz) and runs each for a given
# time over a copy of its seed corpus, then prints executions and findings.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Targets run side by side, one process each. Findings (crash-*, leak-*,
# timeout-*, oom-*) are kept in build/fuzz/findings/<target>/.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -nE 's/^velmora_fuzz_target\(NAME ([a-z0-9_]+).*/\1/p' fuzz/fuzz_targets.cmake)
fi

cmake --preset fuzz >/dev/null || { echo "fuzz.sh: configure failed" >&2; exit 1; }
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}" >/dev/null ||
  { echo "fuzz.sh: build failed" >&2; exit 1; }

work=build/fuzz/work
findings=build/fuzz/findings
pids=()
for target in "${targets[@]}"; do
  rm -rf "$work/$target"
  mkdir -p "$work/$target/corpus" "$findings/$target"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/" 2>/dev/null
  (cd "$findings/$target" &&
     "$root/build/fuzz/bin/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
       -artifact_prefix="$root/$findings/$target/" "$root/$work/$target/corpus" \
       >"$root/$work/$target/log.txt" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
  target=${targets[$i]}
  log=$work/$target/log.txt
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | tail -n 1)
  speed=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1)
  corpus=$(find "$work/$target/corpus" -type f | wc -l)
  found=$(find "$findings/$target" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%s: %s executions in %ss (%s/s), %s, corpus %s inputs, %s findings\n' \
    "$target" "${runs:-?}" "$seconds" "${speed:-?}" "${cov:-cov: ?}" "$corpus" "$found"
  [ "$found" -eq 0 ] || { status=1; tail -n 30 "$log"; }
done
exit "$status"
