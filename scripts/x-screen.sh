# Sourced by the scripts that give Wine an X screen: start_screen starts an
# Xvfb of the size every test expects, on a display it picks itself, and
# exports DISPLAY; stop_screen ends it.
screen_size=1280x1024
screen_pid=
start_screen() {
  local display_file
  display_file=$(mktemp)
  # Xvfb picks a free display itself; another server starting at the same
  # moment can still take it, so a start that reports no display is retried.
  for _ in 1 2 3; do
    : >"$display_file"
    Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    screen_pid=$!
    for _ in $(seq 100); do
      [ -s "$display_file" ] && break
      kill -0 "$screen_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -s "$display_file" ] && break
    kill "$screen_pid" >/dev/null 2>&1 || true
    screen_pid=
  done
  if [ -z "$screen_pid" ]; then
    rm -f "$display_file"
    return 1
  fi
  DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
  export DISPLAY
  rm -f "$display_file"
}
stop_screen() {
  [ -n "$screen_pid" ] && kill "$screen_pid" >/dev/null 2>&1 || true
  screen_pid=
}
