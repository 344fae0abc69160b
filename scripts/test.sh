#!/usr/bin/env bash
# Every test: installs what is missing, builds the native and the 32-bit
# Windows targets, runs the native suite, the threaded tests under
# ThreadSanitizer, the cross-built suite under Wine, the check that both
# builds of velmora-host produce the same output, a clang compile of the
# fuzz targets, the formatter and clang-tidy on what the change touched, and
# the validator's quick level on both builds (and its threads check under
# ThreadSanitizer). Exits non-zero when anything fails.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${JOBS:-$(nproc)}

# Each step's wall time and the CPU time (user + system) of the programs it
# ran, for the table at the end: what a step costs on a machine with fewer
# cores is its CPU time divided by the cores. Programs that detach themselves
# (the wineserver, Xvfb) are not counted.
step_names=()
step_wall=()
step_cpu=()
step_start=
step_cpu_start=
# Of this shell, or of the subshell whose pid is given.
children_cpu_ticks() {
  local fields
  read -r -a fields </proc/"${1:-$$}"/stat
  # cutime and cstime: fields 16 and 17, counted from the field after the
  # command name, which holds no blank for bash.
  echo $((fields[15] + fields[16]))
}
end_step() {
  [ -n "$step_start" ] || return 0
  local now=${EPOCHREALTIME/./}
  step_wall+=($(((now - ${step_start/./}) / 1000)))
  step_cpu+=($((($(children_cpu_ticks) - step_cpu_start) * 10)))
  step_start=
}
step() {
  end_step
  printf '\n=== %s\n' "$*"
  step_names+=("$*")
  step_start=$EPOCHREALTIME
  step_cpu_start=$(children_cpu_ticks)
}
ms_as_seconds() { printf '%d.%d' $(($1 / 1000)) $(($1 % 1000 / 100)); }
# Checks that run beside another step record their own times, one line
# each (name, wall ms, CPU ms) in $logs/beside.tsv; the table shows them in
# brackets under the step that waits for them. Their CPU time counts in the
# step during which they end.
print_step_times() {
  local i total_wall=0 total_cpu=0 name wall cpu
  printf '%-78s %9s %9s\n' "step" "wall s" "CPU s"
  for i in "${!step_wall[@]}"; do
    printf '%-78s %9s %9s\n' "${step_names[$i]}" "$(ms_as_seconds "${step_wall[$i]}")" "$(ms_as_seconds "${step_cpu[$i]}")"
    total_wall=$((total_wall + step_wall[i]))
    total_cpu=$((total_cpu + step_cpu[i]))
    if [[ "${step_names[$i]}" == "beside the Wine suite:"* ]] && [ -f "$logs/beside.tsv" ]; then
      while IFS=$'\t' read -r name wall cpu; do
        printf '%-78s %9s %9s\n' "  $name" "($(ms_as_seconds "$wall"))" "($(ms_as_seconds "$cpu"))"
      done <"$logs/beside.tsv"
    fi
  done
  printf '%-78s %9s %9s\n' "all steps" "$(ms_as_seconds "$total_wall")" "$(ms_as_seconds "$total_cpu")"
}
# beside NAME LOG COMMAND...: runs one check of the chain beside the Wine
# suite, its output into LOG, its status into LOG.status.
beside() {
  local name=$1 log=$2 self=$BASHPID start ticks
  shift 2
  start=${EPOCHREALTIME/./}
  ticks=$(children_cpu_ticks "$self")
  "$@" >"$log" 2>&1
  echo $? >"$log.status"
  printf '%s\t%d\t%d\n' "$name" $(((${EPOCHREALTIME/./} - start) / 1000)) \
    $((($(children_cpu_ticks "$self") - ticks) * 10)) >>"$logs/beside.tsv"
}
fail() { echo "test.sh: $*" >&2; exit 1; }

status=0
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

step "set-up"
bash scripts/setup.sh || fail "set-up failed"

# Configuring is one process each, mostly waiting on the compilers' checks:
# the four run side by side.
step "configure native, native-asan, native-tsan, win32"
presets=(native native-asan native-tsan win32)
configure_pids=()
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >"$logs/configure-$preset.txt" 2>&1 &
  configure_pids+=($!)
done
for i in "${!presets[@]}"; do
  if ! wait "${configure_pids[$i]}"; then
    cat "$logs/configure-${presets[$i]}.txt"
    fail "${presets[$i]} configure failed"
  fi
done

# Making a fresh Wine prefix is mostly waiting on Wine's own programs: it is
# made while the builds run, in a session of its own (scripts/with-wine.sh).
scripts/with-wine.sh true >"$logs/wine-prefix.txt" 2>&1 &
wine_prefix_pid=$!

step "build native"
cmake --build --preset native -j "$jobs" || fail "native build failed"

step "build native-asan"
cmake --build --preset native-asan -j "$jobs" || fail "native-asan build failed"

# Only the programs labelled tsan, and the tool with the plug-in for the
# validator's threads check, are built under ThreadSanitizer.
step "build native-tsan (threaded tests only)"
cmake --build --preset native-tsan -j "$jobs" --target velmora_tsan_tests velmora velmora-host ||
  fail "native-tsan build failed"

step "build win32"
cmake --build --preset win32 -j "$jobs" || fail "win32 build failed"

step "native suite"
ctest --preset native -j "$jobs" 2>&1 | tee "$logs/native.txt"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

step "native suite under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --preset native-asan -j "$jobs" 2>&1 | tee "$logs/native-asan.txt"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

step "threaded tests under ThreadSanitizer"
ctest --preset native-tsan -j "$jobs" 2>&1 | tee "$logs/native-tsan.txt"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

# Most of the Wine suite's time is editor_teardown, one program that keeps
# about one core busy: the checks that need no screen run beside it, one
# after another on half the jobs, and print when they are done.
beside_jobs=$(((jobs + 1) / 2))
if ! wait "$wine_prefix_pid"; then
  # The suite's own session makes the prefix again, or reports why it cannot.
  cat "$logs/wine-prefix.txt"
  echo "test.sh: making the Wine prefix beside the builds failed" >&2
fi
(
  beside "clang compile of the fuzz targets" "$logs/fuzz-compile.txt" \
    env JOBS="$beside_jobs" scripts/check-fuzz-compile.sh
  beside "format and tidy of the change" "$logs/style.txt" env JOBS="$beside_jobs" scripts/check-style.sh
  # Each validator is one program on one core at a time: the three run
  # side by side.
  beside "validator, quick level, native" "$logs/validate-native.txt" \
    build/native/bin/velmora-host validate --level 1 &
  beside "validator, quick level, under ASan+UBSan" "$logs/validate-native-asan.txt" \
    build/native-asan/bin/velmora-host validate --level 1 &
  beside "validator's threads check under TSan" "$logs/validate-native-tsan.txt" \
    env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/native-tsan/bin/velmora-host validate --group threads &
  wait
) &
beside_pid=$!

step "win32 suite under Wine"
scripts/with-wine.sh ctest --preset win32 -j "$jobs" 2>&1 | tee "$logs/win32.txt"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1

step "beside the Wine suite: fuzz compile, format and tidy, native validators"
wait "$beside_pid"
for check in fuzz-compile style validate-native validate-native-asan validate-native-tsan; do
  printf -- '--- %s\n' "$check"
  cat "$logs/$check.txt"
done
status_of() { cat "$logs/$1.txt.status" 2>/dev/null || echo 1; }
fuzz_compile_status=$(status_of fuzz-compile)
style_status=$(status_of style)
validate_native_status=$(status_of validate-native)
validate_native_asan_status=$(status_of validate-native-asan)
validate_native_tsan_status=$(status_of validate-native-tsan)

step "cross-target agreement"
scripts/with-wine.sh scripts/check-cross-target.sh 2>&1 | tee "$logs/cross-target.txt"
cross_status=${PIPESTATUS[0]}

step "validator, quick level, the shipped DLL under Wine"
scripts/with-wine.sh scripts/wine-run.sh build/win32/bin/velmora-host.exe validate --level 1 2>&1 | tee "$logs/validate-win32.txt"
validate_win32_status=${PIPESTATUS[0]}

end_step
printf '\n=== times\n'
print_step_times

step "summary"
passed=0
failed=0
for suite in native native-asan native-tsan win32; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$logs/$suite.txt" | tail -n 1)
  echo "$suite: ${line:-no summary (suite did not run)}"
  [ -n "$line" ] || status=1
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + ${total:-0} - ${bad:-0}))
  failed=$((failed + ${bad:-0}))
done
# One line and one count for a check that passes or fails as a whole.
report_check() {
  if [ "$2" -eq 0 ]; then
    echo "$1: passed"
    passed=$((passed + 1))
  else
    echo "$1: failed"
    failed=$((failed + 1))
    status=1
  fi
}
report_check cross-target "$cross_status"
report_check fuzz-compile "$fuzz_compile_status"
report_check style "$style_status"
for target in native native-asan native-tsan win32; do
  status_name=validate_${target//-/_}_status
  line=$(grep -E '^validate: ' "$logs/validate-$target.txt" | tail -n 1)
  if [ "${!status_name}" -eq 0 ] && [ -n "$line" ]; then
    echo "validate-$target: passed (${line#validate: })"
    passed=$((passed + 1))
  else
    echo "validate-$target: failed (${line:-no table})"
    failed=$((failed + 1))
    status=1
  fi
done
echo "$passed passed, $failed failed"
exit "$status"
