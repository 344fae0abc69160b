# The check helper of the tool's test scripts, sourced after they set $work:
#   check DESCRIPTION COMMAND...
# runs the command with its output kept in $work/out, prints "ok:" or
# "FAIL:" with the output's first lines, and counts the failures in
# $failures.
failures=0
check() {
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "ok: $what"
  else
    echo "FAIL: $what"
    sed 's/^/  /' "$work/out" | head -n 8
    failures=$((failures + 1))
  fi
}
