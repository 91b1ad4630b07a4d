#!/usr/bin/env bash
# Runs tvr in a real window on a virtual X display, types keys into it with
# xdotool (the Run menu, five simulation steps, a screenshot, Esc, Alt-Q) and
# checks that it wrote the screenshot and ended cleanly.
#   window-under-xvfb.sh TVR EXAMPLE_SYSTEM
set -euo pipefail
tvr=$1
example=$2

work=$(mktemp -d)
xvfb_pid=
tvr_pid=
cleanup() {
  [[ -n $tvr_pid ]] && kill "$tvr_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [[ -f $work/err.txt ]] && cat "$work/err.txt"; exit 1; }

# A free display number.
display=
for n in $(seq 91 160); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || fail "no free X display number"
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.txt" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
[[ -e /tmp/.X11-unix/X$display ]] || fail "Xvfb did not start"
export DISPLAY=":$display"

cd "$work"
TAVREL_BACKEND=sdl "$tvr" "$example" >"$work/out.txt" 2>"$work/err.txt" &
tvr_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Tavrel$' 2>/dev/null | head -n1 || true)
  [[ -n $window ]] && break
  kill -0 "$tvr_pid" 2>/dev/null || fail "tvr ended before its window opened"
  sleep 0.1
done
[[ -n $window ]] || fail "the window did not open"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

send() { xdotool key --delay 150 "$@"; sleep 0.3; }
send r s 5
send F12
send Escape
for _ in $(seq 50); do [[ -e tvr0001.png ]] && break; sleep 0.1; done
send alt+q

status=0
for _ in $(seq 100); do kill -0 "$tvr_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$tvr_pid" 2>/dev/null && fail "tvr did not end after Alt-Q"
wait "$tvr_pid" || status=$?
tvr_pid=
[[ $status -eq 0 ]] || fail "exit status $status"
[[ -s tvr0001.png ]] || fail "no screenshot written"
[[ $(head -c 8 tvr0001.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "the screenshot is no PNG"
size=$(stat -c %s tvr0001.png)
(( size > 2000 )) || fail "the screenshot is nearly empty ($size bytes)"
grep -q "Tavrel 1.0" out.txt || fail "no banner"
echo "window run ended cleanly with a ${size}-byte screenshot"
