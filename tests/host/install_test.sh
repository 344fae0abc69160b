#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs velmora-host from there:
# the program, the plug-in, the tool's modules and the manual page land where
# they belong, the installed program finds its plug-in and its modules, and
# user presets go to the data home unless a preset folder stands beside the
# plug-in.
#   usage: install_test.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
export XDG_DATA_HOME="$work/data"
source "$(dirname "${BASH_SOURCE[0]}")/script_checks.sh"
has() { grep -qF -- "$2" "$1"; }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 || {
  echo "FAIL: cmake --install"
  cat "$work/install.txt"
  exit 1
}
host="$prefix/bin/velmora-host"
check "the program is in bin" test -x "$host"
check "the plug-in is in lib/velmora" test -f "$prefix/lib/velmora/libvelmora.so"
check "the manual page is in share/man/man1" has "$prefix/share/man/man1/velmora-host.1" ".TH VELMORA-HOST 1"
check "the installed program loads the installed plug-in" \
  bash -c '"$1" info | grep -qF "plug-in:      $2/bin/../lib/velmora/libvelmora.so"' _ "$host" "$prefix"
check "the drawing and libsndfile modules are in lib/velmora" \
  test -f "$prefix/lib/velmora/velmora-host-drawing.so" -a -f "$prefix/lib/velmora/velmora-host-sndfile.so"
check "the installed program draws with its installed module" \
  bash -c '"$1" response --png "$2/response.png" && test -s "$2/response.png"' _ "$host" "$work"
check "the installed program reads and writes FLAC with its installed module" \
  bash -c '"$1" generate "$2/in.flac" --seconds 0.2 --channels 2 >/dev/null &&
           "$1" process "$2/in.flac" "$2/out.flac" -q && test -s "$2/out.flac"' _ "$host" "$work"
check "the installed program equalizes a file" \
  bash -c '"$1" generate "$2/in.wav" --seconds 0.2 --channels 2 >/dev/null &&
           "$1" process "$2/in.wav" "$2/out.wav" --preset "Low Boost" -q && test -s "$2/out.wav"' _ "$host" "$work"

gains="1,2,3,4,5,6,7,8,9,10,0,0,0,0,0,0,0,0,0,0,-1,-2,-3,-4,-5,-6,-7,-8,-9,-10"
datahome_folder="$XDG_DATA_HOME/Tarvo/Halvora/Preset KORALIN"
check "a saved preset goes to the data home" \
  bash -c '"$1" presets --save Mine --curve "$2" >/dev/null && test -f "$3/Mine.prs"' _ "$host" "$gains" "$datahome_folder"
check "nothing is made beside the installed plug-in" test ! -e "$prefix/lib/velmora/Preset KORALIN"
check "the saved preset is listed and used" \
  bash -c '"$1" show --channels 1 --preset Mine | grep -qF "channel 1: preset \"Mine\""' _ "$host"

mkdir "$prefix/lib/velmora/Preset KORALIN"
check "a preset folder beside the plug-in is used when it is there" \
  bash -c '"$1" presets --save Beside --curve "$2" >/dev/null && test -f "$3/lib/velmora/Preset KORALIN/Beside.prs" &&
           test ! -e "$4/Beside.prs"' _ "$host" "$gains" "$prefix" "$datahome_folder"

mv "$prefix/lib/velmora/velmora-host-drawing.so" "$work/"
check "without its drawing module the installed program says where it belongs" \
  bash -c '"$1" response --png "$2/none.png" 2>"$2/err"; test $? -eq 1 &&
           grep -qF "velmora-host-drawing.so cannot be loaded (it belongs in $3/bin or $3/bin/../lib/velmora)" "$2/err" &&
           "$1" process "$2/in.wav" "$2/still.wav" -q && test -s "$2/still.wav"' _ "$host" "$work" "$prefix"

[ "$failures" -eq 0 ] && echo "install: every check passed"
exit "$failures"
