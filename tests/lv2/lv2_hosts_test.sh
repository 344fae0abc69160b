#!/usr/bin/env bash
# The bundle through tools and hosts of the LV2 project:
#   lv2_validate (no error, no warning), lv2ls and lv2info (three variants
#   and their ports), lv2apply against velmora-host process --block 1
#   (identical samples for both algorithms), and jalv on a private dummy
#   JACK server loading each variant with a state directory our lilv client
#   wrote, running it and reporting the latency that state gives.
#   The build's cmake --install puts the bundle under <prefix>/lib/lv2,
#   where lv2ls finds it.
# usage: lv2_hosts_test.sh BUNDLE_FOLDER VELMORA_HOST LV2_WRITE_STATE BUILD_FOLDER
set -uo pipefail

bundle=$(realpath "$1")
velmora_host=$(realpath "$2")
write_state=$(realpath "$3")
build=$(realpath "$4")
base=http://velmora.audio/lv2/koralin-6
work=$(mktemp -d)
jackd_pid=
server=velmora-lv2-test-$$
failures=0

cleanup() {
  if [ -n "$jackd_pid" ]; then
    kill "$jackd_pid" 2>/dev/null
    wait "$jackd_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # NAME COMMAND...
  local name=$1
  shift
  if "$@" > "$work/last.log" 2>&1; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    sed 's/^/     /' "$work/last.log" | tail -20
    failures=$((failures + 1))
  fi
}

export LV2_PATH XDG_DATA_HOME
LV2_PATH=$(dirname "$bundle")
# Every effect these hosts make resolves its preset folder; none of it
# reaches the user's own data home.
XDG_DATA_HOME=$work/data-home

validate() {
  lv2_validate "$bundle"/*.ttl > "$work/validate.log" 2>&1
  local status=$?
  cat "$work/validate.log"
  [ "$status" -eq 0 ] && grep -q "Found 0 errors" "$work/validate.log" \
    && ! grep -qi "warning" "$work/validate.log"
}

listed() {
  local listing
  listing=$(lv2ls)
  for variant in mono stereo six; do
    grep -qx "$base/$variant" <<< "$listing" || { echo "lv2ls lacks $variant"; return 1; }
  done
}

ports() {  # VARIANT COUNT: lv2info shows that many ports, the latency port, a band with its frequency
  local info
  info=$(lv2info "$base/$1") || return 1
  [ "$(grep -c '^	Port [0-9]*:' <<< "$info")" -eq "$2" ] || { echo "$1: not $2 ports"; return 1; }
  grep -q "Has latency: *yes" <<< "$info" && grep -q "Name: *.*1.26 kHz" <<< "$info" \
    && grep -q "Comb Curve" <<< "$info"
}

# The same setting through velmora-host one frame a block and through
# lilv's own client, which runs one frame a call and offers no feature.
same_as_host() {  # ALGORITHM
  local curve="6,-6,3.5,0,2,0,0,-4,0,0,0,0,1.5,0,0,0,0,0,-12,0,0,0,5,0,0,0,0,0,0,-3"
  local summary
  summary=$("$velmora_host" process "$work/in.wav" "$work/host-$1.wav" --block 1 --algorithm "$1" --fir-length 512 \
    --curve "$curve" --gain -1.5 --high-cut --output-format float32 2>&1) || return 1
  echo "$summary"
  local controls=(-c fir_length 512 -c gain -1.5 -c high_cut 1 -c algorithm "$([ "$1" = biquad ] && echo 1 || echo 0)")
  local band=1
  IFS=, read -ra gains <<< "$curve"
  for gain in "${gains[@]}"; do
    controls+=(-c "$(printf 'ch1_band%02d' "$band")" "$gain" -c "$(printf 'ch2_band%02d' "$band")" "$gain")
    band=$((band + 1))
  done
  lv2apply -i "$work/in.wav" -o "$work/lv2-$1.wav" "${controls[@]}" "$base/stereo" || return 1
  # lv2apply writes the stream as the plug-in gives it, later than the input
  # by the latency (one-frame blocks: N + N/2 for the FIR, none for the
  # biquad here). When velmora-host lines its output up with the input, the
  # plug-in's is compared from its latency on; identical means no difference
  # at all.
  local latency frames
  latency=$(sed -nE 's/.*latency ([0-9]+) samples.*/\1/p' <<< "$summary")
  frames=$(sed -nE 's/.* ([0-9]+) frames.*/\1/p' <<< "$summary")
  if grep -q compensated <<< "$summary" && [ "$latency" -gt 0 ]; then
    sox "$work/lv2-$1.wav" "$work/lv2-$1-from-latency.wav" trim "${latency}s" || return 1
    sox "$work/host-$1.wav" "$work/host-$1-head.wav" trim 0 "$((frames - latency))s" || return 1
    "$velmora_host" compare "$work/host-$1-head.wav" "$work/lv2-$1-from-latency.wav" --tolerance 0
  else
    "$velmora_host" compare "$work/host-$1.wav" "$work/lv2-$1.wav" --tolerance 0
  fi
}

installed() {
  cmake --install "$build" --prefix "$work/prefix" > /dev/null || return 1
  for file in manifest.ttl koralin-6.ttl presets.ttl velmora.so; do
    [ -f "$work/prefix/lib/lv2/velmora.lv2/$file" ] || { echo "not installed: $file"; return 1; }
  done
  local listing
  listing=$(LV2_PATH=$work/prefix/lib/lv2 lv2ls)
  grep -qx "$base/six" <<< "$listing"
}

# A user's curve preset in the bundle's preset folder becomes an LV2 preset
# of every variant, with the curve's gains on the band ports.
user_presets() {
  mkdir -p "$work/copy" "$work/lib/Preset KORALIN" "$work/user"
  cp -r "$bundle" "$work/copy/"
  cp "$(dirname "$velmora_host")/libvelmora.so" "$work/lib/"
  "$velmora_host" presets --plugin "$work/lib/libvelmora.so" --save "Demo Tilt" \
    --curve 9,8,7,6,5,4,3,2,1,0,0,0,0,0,0,0,0,0,0,0,-1,-2,-3,-4,-5,-6,-7,-8,-9,-9.5 > /dev/null || return 1
  mkdir -p "$work/copy/velmora.lv2/Preset KORALIN"
  cp "$work/lib/Preset KORALIN/Demo Tilt.prs" "$work/copy/velmora.lv2/Preset KORALIN/" || return 1
  "$(dirname "$velmora_host")/velmora-lv2-presets" "$work/copy/velmora.lv2" "$work/user/velmora-user-presets.lv2" \
    || return 1
  # Read whole before grep stops early, which would end lv2info with SIGPIPE.
  local info
  info=$(LV2_PATH=$work/copy:$work/user lv2info "$base/stereo")
  grep -q "Demo Tilt" <<< "$info" || { echo "no Demo Tilt"; return 1; }
  grep -A1 '"ch2_band30"' "$work/user/velmora-user-presets.lv2/presets.ttl" | grep -q "pset:value -9.5" \
    && grep -A1 '"band01"' "$work/user/velmora-user-presets.lv2/presets.ttl" | grep -q "pset:value 9.0"
}

start_jackd() {
  jackd --no-realtime -n "$server" -d dummy -r 48000 -p 1024 > "$work/jackd.log" 2>&1 &
  jackd_pid=$!
  JACK_DEFAULT_SERVER=$server timeout 10 jack_wait -w > /dev/null 2>&1
}

# fir_length 512 with jalv's fixed 1024-frame blocks runs aligned: 256, and
# bypass turns the high cut into 8 samples of delay.
in_jalv() {  # VARIANT BAND_SYMBOL
  local state=$work/state-$1
  "$write_state" "$bundle" "$base/$1" "$state" fir_length=512 enabled=0 high_cut=1 "$2=6" || return 1
  (sleep 2; echo monitors; echo presets; sleep 1) \
    | JACK_DEFAULT_SERVER=$server timeout -s INT 20 jalv -n "lv2-test-$1" -l "$state" > "$work/jalv-$1.log" 2>&1
  cat "$work/jalv-$1.log" | grep -v band
  grep -q "^Plugin: *$base/$1\$" "$work/jalv-$1.log" \
    && grep -q "fir_length = 512" "$work/jalv-$1.log" \
    && grep -q "^$2 = 6.0" "$work/jalv-$1.log" \
    && grep -q "latency = 264.0" "$work/jalv-$1.log" \
    && grep -q "Comb Curve" "$work/jalv-$1.log"
}

check "lv2_validate" validate
check "lv2ls lists the three variants" listed
check "lv2info mono" ports mono 40
check "lv2info stereo" ports stereo 73
check "lv2info six" ports six 201
check "cmake --install into <prefix>/lib/lv2" installed
check "user curve presets as LV2 presets" user_presets

"$velmora_host" generate "$work/in.wav" --seconds 0.4 --rate 48000 --channels 2 --format float32 > /dev/null
check "lv2apply = velmora-host --block 1, FIR" same_as_host fir
check "lv2apply = velmora-host --block 1, biquad" same_as_host biquad

check "dummy JACK server" start_jackd
check "jalv mono" in_jalv mono band05
check "jalv stereo" in_jalv stereo ch1_band05
check "jalv six" in_jalv six ch6_band30

if [ "$failures" -ne 0 ]; then
  echo "$failures LV2 host checks failed"
  exit 1
fi
echo "every LV2 host check passed"
