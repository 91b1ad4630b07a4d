#!/usr/bin/env bash
# Runs tvr in a real window on a virtual X display and types keys into it
# with xdotool: the Run pull-down over the title and a screenshot (F12), then
# five simulation steps, Esc and Alt-Q. Checks that the window shows what the
# screenshot holds (read back through X), that the screenshot is what a
# headless run of the same keys draws, and that the program ended cleanly.
#   window-under-xvfb.sh TVR EXAMPLE_SYSTEM SCREEN_CHECK
set -euo pipefail
tvr=$1
example=$2
check=$3

source "$(dirname "$0")/window-test-common.sh"

# A free display number.
display=
for n in $(seq 91 160); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || fail "no free X display number"
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
# The socket appears before the server takes connections; wait for an answer.
answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
for _ in $(seq 100); do answers && break; sleep 0.1; done
answers || fail "Xvfb did not start"

cd "$work"
# SDL is held to X11, so that a failed connection names its reason instead
# of falling back to a driver that shows nothing. A freshly started virtual
# server has been seen to refuse the very first client under load: one
# second attempt is made, and the first attempt's reason is kept in the log.
open_window() {
  SDL_VIDEODRIVER=x11 TAVREL_BACKEND=sdl "$tvr" "$example" >"$work/out.txt" 2>"$work/err.txt" &
  tvr_pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Tavrel' 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && return 0
    kill -0 "$tvr_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
if ! open_window; then
  kill -0 "$tvr_pid" 2>/dev/null && fail "the window did not open"
  echo "first attempt: tvr ended before its window opened:"; cat "$work/err.txt"
  sleep 1
  open_window || fail "tvr ended before its window opened"
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

send() { xdotool key --delay 150 "$@"; sleep 0.3; }
shot() {  # waits for the screenshot file
  for _ in $(seq 50); do [[ -s $1 ]] && break; sleep 0.1; done
  [[ -s $1 ]] || fail "no screenshot $1 written"
}
send r F12
shot tvr0001.png
sleep 0.5  # the window presents at the display's rate
"$check" scaled "$window" tvr0001.png sharp || fail "the window does not show what the screenshot holds"

# The same keys headless draw the same picture above the status line, which
# shows the key file's keys there.
mkdir headless
printf 'R %%CTRLPRTSC %%ESC %%ALTQ\n' >headless/keys.key
(cd headless && TAVREL_BACKEND=headless "$tvr" /KEY=keys.key "$example" >out.txt 2>&1) || fail "the headless run failed"
"$check" same tvr0001.png headless/tvr0001.png "$status_line_top" || fail "the window run drew another picture than the headless run"

send Escape r s 5 F12
shot tvr0002.png
sleep 0.5
"$check" scaled "$window" tvr0002.png sharp || fail "the window does not show the monitor's screenshot"
send Escape
send alt+q

status=0
for _ in $(seq 100); do kill -0 "$tvr_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$tvr_pid" 2>/dev/null && fail "tvr did not end after Alt-Q"
wait "$tvr_pid" || status=$?
tvr_pid=
[[ $status -eq 0 ]] || fail "exit status $status"
grep -q "Tavrel 1.0" out.txt || fail "no banner"
echo "window run ended cleanly; its window showed its screenshots"
