#!/usr/bin/env bash
# Runs every line of a command table against the built velmora-host and
# checks its exit code and a key phrase of its output.
#   usage: run_command_table.sh VELMORA_HOST TABLE
# A table line is   EXIT | STREAM | PHRASE | COMMAND
#   STREAM  out or err: PHRASE must appear there (fixed text, not a pattern);
#           silent: nothing at all on either stream (PHRASE empty)
#   COMMAND shell words, run by bash with $HOST (the program) and $WORK (a
#           fresh folder holding the fixtures made below) set.
# Blank lines and lines starting with # are skipped. Prints one line a
# failing case and a summary; exits non-zero when any case fails.
set -uo pipefail
HOST=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
table=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The plug-in keeps its presets in the data home when no preset folder
# stands beside it; the cases get one of their own.
XDG_DATA_HOME=$WORK/data
export HOST WORK XDG_DATA_HOME

# Fixtures: short mono, stereo and six-channel files, and a curve file.
"$HOST" generate "$WORK/stereo.wav" --seconds 0.2 --channels 2 --rate 44100 --format float32 >/dev/null
"$HOST" generate "$WORK/mono.wav" --seconds 0.1 --channels 1 --rate 48000 --format pcm24 >/dev/null
"$HOST" generate "$WORK/six.wav" --seconds 0.2 --channels 6 --rate 44100 --format pcm16 >/dev/null
export flat="0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
printf '%s\n%s\n' "$flat" "$flat" >"$WORK/two-curves.txt"

cases=0
failures=0
while IFS= read -r line || [ -n "$line" ]; do
  [[ -z "${line// /}" || $line == \#* ]] && continue
  IFS='|' read -r expected stream phrase command <<<"$line"
  expected=${expected// /}
  stream=${stream// /}
  phrase=$(sed -E 's/^ +//; s/ +$//' <<<"$phrase")
  cases=$((cases + 1))
  bash -c "$command" >"$WORK/stdout" 2>"$WORK/stderr"
  code=$?
  problem=""
  if [ "$code" != "$expected" ]; then
    problem="exit $code, expected $expected"
  elif [ "$stream" = silent ]; then
    [ -s "$WORK/stdout" ] || [ -s "$WORK/stderr" ] && problem="expected no output"
  elif ! grep -qF -- "$phrase" "$WORK/std$stream"; then
    problem="'$phrase' not in std$stream"
  fi
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "FAIL:$command"
    echo "  $problem"
    sed 's/^/  stdout: /' "$WORK/stdout" | head -n 5
    sed 's/^/  stderr: /' "$WORK/stderr" | head -n 5
  fi
done <"$table"
echo "$((cases - failures)) of $cases command lines as expected"
[ "$failures" -eq 0 ] && [ "$cases" -gt 0 ]
