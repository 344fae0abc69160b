#!/usr/bin/env bash
# The tool's modules, run from the build's bin folder: a command that draws
# nothing, on WAV files, loads neither the drawing libraries nor libsndfile;
# a command that draws, or a file only libsndfile reads, loads its module
# from beside the program; and a program whose modules are missing, or not
# its own, fails just those commands with exit code 1 and a message that
# names the module and where it belongs, while it still equalizes WAV files
# exactly as before.
#   usage: tool_modules_test.sh BIN_DIR
set -uo pipefail
bin=$(cd "$1" && pwd)
host="$bin/velmora-host"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
source "$(dirname "${BASH_SOURCE[0]}")/script_checks.sh"
# loads PATTERN COMMAND...: the command succeeds and the dynamic loader
# reports a library matching PATTERN; avoids PATTERN COMMAND...: it
# succeeds and loads none.
libraries_of() {
  LD_DEBUG=libs "$@" >/dev/null 2>"$work/libs" || { echo "exit code $?"; cat "$work/libs"; return 1; }
  grep -E 'calling init: ' "$work/libs" | sed -E 's/.*calling init: //'
}
loads() {
  local pattern=$1
  shift
  libraries_of "$@" >"$work/loaded" || return 1
  grep -qE "$pattern" "$work/loaded" || { echo "no library matches $pattern:"; cat "$work/loaded"; return 1; }
}
avoids() {
  local pattern=$1
  shift
  libraries_of "$@" >"$work/loaded" || return 1
  ! grep -E "$pattern" "$work/loaded"
}
# fails_saying PHRASE COMMAND...: exit code 1 and PHRASE on stderr.
fails_saying() {
  local phrase=$1
  shift
  "$@" >"$work/stdout" 2>"$work/stderr"
  local code=$?
  cat "$work/stderr"
  [ "$code" -eq 1 ] && grep -qF -- "$phrase" "$work/stderr"
}

drawing='libcairo|libfontconfig|libfreetype|libpixman|libX11|libxcb|velmora-host-drawing'
sndfile='libsndfile|libFLAC|libvorbis|libopus|libmpg123|libmp3lame|velmora-host-sndfile'
"$host" generate "$work/in.wav" --seconds 0.3 --channels 2 >/dev/null
"$host" generate "$work/in.flac" --seconds 0.3 --channels 2 >/dev/null
printf '20,0\n200,-3\n2000,4\n20000,0\n' >"$work/measured.csv"
curve=0,0,0,0,0,0,0,0,0,0,3,3,3,3,3,3,3,3,3,3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3

echo "commands that draw nothing load neither module:"
check "process WAV" avoids "$drawing|$sndfile" "$host" process "$work/in.wav" "$work/lean.wav" --curve "$curve" -q
check "process WAV, biquad" avoids "$drawing|$sndfile" \
  "$host" process "$work/in.wav" "$work/o.wav" --algorithm biquad -q
check "generate WAV" avoids "$drawing|$sndfile" "$host" generate "$work/g.wav" --seconds 0.1
check "compare" avoids "$drawing|$sndfile" "$host" compare "$work/in.wav" "$work/in.wav"
check "show" avoids "$drawing|$sndfile" "$host" show --preset "Low Boost"
check "info" avoids "$drawing|$sndfile" "$host" info
check "presets" avoids "$drawing|$sndfile" "$host" presets
check "fit without a picture" avoids "$drawing|$sndfile" "$host" fit "$work/measured.csv"
check "help" avoids "$drawing|$sndfile" "$host" help process
check "version" avoids "$drawing|$sndfile" "$host" --version

echo "the modules beside the program serve what needs them:"
response_picture() {
  loads libcairo "$host" response --curve "$curve" --png "$work/r.png" && test -s "$work/r.png" &&
    avoids "$sndfile" "$host" response --curve "$curve" --png "$work/r.png"
}
fit_picture() { loads velmora-host-drawing "$host" fit "$work/measured.csv" --png "$work/f.png" && test -s "$work/f.png"; }
flac_process() {
  loads libsndfile "$host" process "$work/in.flac" "$work/o.aiff" -q && test -s "$work/o.aiff" &&
    avoids "$drawing" "$host" process "$work/in.flac" "$work/o.aiff" -q
}
flac_editor() {
  loads libsndfile "$host" editor --png "$work/e.png" --analyse "$work/in.flac" && grep -q libcairo "$work/loaded" &&
    test -s "$work/e.png"
}
check "response --png loads the drawing module, not libsndfile" response_picture
check "fit --png loads the drawing module" fit_picture
check "process FLAC loads the libsndfile module, not the drawing one" flac_process
check "editor --analyse of a FLAC file loads both" flac_editor

echo "a program without its modules:"
bare="$work/bare"
mkdir "$bare"
cp "$host" "$bin/libvelmora.so" "$bare/"
missing_drawing="the drawing module velmora-host-drawing.so cannot be loaded (it belongs in $bare or $bare/../lib/velmora)"
missing_sndfile="the libsndfile module velmora-host-sndfile.so cannot be loaded (it belongs in $bare or $bare/../lib/velmora)"
same_wav() {
  "$bare/velmora-host" process "$work/in.wav" "$work/bare.wav" --curve "$curve" -q && cmp "$work/lean.wav" "$work/bare.wav"
}
fit_writes_nothing() {
  fails_saying "--png: $missing_drawing" \
    "$bare/velmora-host" fit "$work/measured.csv" --png "$work/none.png" --curves-out "$work/none.txt" &&
    test ! -e "$work/none.png" && test ! -e "$work/none.txt"
}
generate_writes_nothing() {
  fails_saying "$work/none.flac: $missing_sndfile" "$bare/velmora-host" generate "$work/none.flac" &&
    test ! -e "$work/none.flac"
}
check "process WAV gives the same file" same_wav
check "response fails and says which module is missing" \
  fails_saying "velmora-host: response: $missing_drawing" "$bare/velmora-host" response --png "$work/none.png"
check "analyse fails the same way" fails_saying "analyse: $missing_drawing" \
  "$bare/velmora-host" analyse "$work/in.wav" --png "$work/none.png"
check "editor fails the same way" fails_saying "editor: $missing_drawing" \
  "$bare/velmora-host" editor --png "$work/none.png"
check "fit --png fails and writes nothing" fit_writes_nothing
check "no picture was written" test ! -e "$work/none.png"
check "process of a FLAC file fails and says why" \
  fails_saying "$work/in.flac: $missing_sndfile" "$bare/velmora-host" process "$work/in.flac" "$work/none.wav"
check "generate of a FLAC file fails and writes nothing" generate_writes_nothing
cp "$bin/libvelmora.so" "$bare/velmora-host-drawing.so"
check "a module that is not the tool's own is refused" \
  fails_saying "$bare/velmora-host-drawing.so is not the drawing module of this program" \
  "$bare/velmora-host" response --png "$work/none.png"

[ "$failures" -eq 0 ] && echo "tool modules: every check passed"
exit "$failures"
