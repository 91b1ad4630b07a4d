#!/usr/bin/env bash
# Runs tvr in real windows on virtual X screens of two sizes and checks how
# the window meets the desktop:
# - 2560x1600, "whole" scaling named in the settings file of a temporary
#   HOME (~/.config/tavrel/tvr.cfg): the window opens at the largest 4:3 size,
#   titled with the program and the system file, and shows the framebuffer 3
#   times, pixel for pixel against the F12 screenshot;
# - 1600x900, "sharp" by default: the picture is 1200x900 and, scaled back
#   down, matches the screenshot; after a resize, Shift-F11 (whole), Alt-Enter
#   (fullscreen) and a resize back as large as a maximized window; clicks on
#   the Help title, on a topic of its index and outside it, and the wheel,
#   draw what the same keys draw headless; closing the window ends the
#   program as Alt-Q does.
# (Fullscreen itself is left to a window manager, which Xvfb runs without.)
#   window-scaling-under-xvfb.sh TVR EXAMPLE_SYSTEM SCREEN_CHECK
set -euo pipefail
# Key presses and window changes are paced by sleeps, which a heavily loaded
# machine may outrun: one more attempt is made, after the first one's output.
if [[ -z ${WINDOW_TEST_ATTEMPT:-} ]]; then
  WINDOW_TEST_ATTEMPT=1 "$0" "$@" && exit 0
  echo "first attempt failed (above); trying once more"
  WINDOW_TEST_ATTEMPT=2 exec "$0" "$@"
fi
tvr=$1
example=$2
check=$3

source "$(dirname "$0")/window-test-common.sh"

start_display() {  # WIDTHxHEIGHT
  [[ -n $xvfb_pid ]] && { kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=; }
  local display=
  for n in $(seq 161 230); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
  done
  [[ -n $display ]] || fail "no free X display number"
  Xvfb ":$display" -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.txt" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "Xvfb did not start"
}

# Starts tvr in the directory with the environment given (VAR=VALUE words)
# and waits for its window, found by its title.
open_window() {  # DIRECTORY TITLE VAR=VALUE...
  local directory=$1 title=$2; shift 2
  (cd "$directory" && exec env "$@" SDL_VIDEODRIVER=x11 TAVREL_BACKEND=sdl "$tvr" "$example" \
     >"$work/out.txt" 2>"$work/err.txt") &
  tvr_pid=$!
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n1 || true)
    [[ -n $window ]] && break
    kill -0 "$tvr_pid" 2>/dev/null || fail "tvr ended before its window opened"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window titled \"$title\""
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.5
}

send() { xdotool key --delay 150 "$@"; sleep 0.4; }
shot() {  # takes the next screenshot with F12 and waits for its file
  local file; file=$(printf 'tvr%04d.png' "$1")
  xdotool key F12
  for _ in $(seq 50); do [[ -s $file ]] && break; sleep 0.1; done
  [[ -s $file ]] || fail "no screenshot $file written"
  sleep 0.5  # the window presents at the display's rate
}
size_is() {  # WIDTH HEIGHT
  local geometry; geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [[ $geometry == "$1x$2" ]] || fail "the window is $geometry, not $1x$2"
}
ended_cleanly() {
  local status=0
  for _ in $(seq 100); do kill -0 "$tvr_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$tvr_pid" 2>/dev/null && fail "tvr did not end"
  wait "$tvr_pid" || status=$?
  tvr_pid=
  [[ $status -eq 0 ]] || fail "exit status $status"
  grep -q "Tavrel 1.0" "$work/out.txt" || fail "no banner"
  [[ $(tail -n1 "$work/out.txt") != "" && $(wc -l <"$work/out.txt") -ge 4 ]] || fail "no closing line"
}
# A window point over a framebuffer pixel, for the picture filling a window
# of the size (sharp).
click_at() {  # FB_X FB_Y WINDOW_WIDTH WINDOW_HEIGHT [BUTTON]
  local w=$3 h=$4 pw ph
  if (( w * 480 <= h * 640 )); then pw=$w; ph=$(( w * 480 / 640 )); else ph=$h; pw=$(( h * 640 / 480 )); fi
  local x=$(( (w - pw) / 2 + ($1 * pw + pw / 2) / 640 )) y=$(( (h - ph) / 2 + ($2 * ph + ph / 2) / 480 ))
  xdotool mousemove --window "$window" "$x" "$y" click "${5:-1}"
  sleep 0.5
}
headless_shots() {  # DIRECTORY KEYS: the screenshots of the keys headless
  mkdir -p "$1"
  printf '%s\n' "$2" >"$1/keys.key"
  (cd "$1" && TAVREL_BACKEND=headless "$tvr" /KEY=keys.key "$example" >out.txt 2>&1) || fail "the headless run in $1 failed"
}

# --- 2560x1600, whole, from the settings of the user's configuration directory
start_display 2560x1600
mkdir -p "$work/home/.config/tavrel" "$work/a"
printf 'WINDOW_SCALE = WHOLE;\n' >"$work/home/.config/tavrel/tvr.cfg"
open_window "$work/a" "Tavrel - heating.sys" HOME="$work/home" XDG_CONFIG_HOME=
size_is 2133 1600
cd "$work/a"
shot 1
"$check" scaled "$window" tvr0001.png whole || fail "whole: the window does not show the screenshot 3 times"
send alt+q
ended_cleanly

# --- 1600x900, sharp; a HOME without settings
start_display 1600x900
mkdir -p "$work/home2" "$work/b"
open_window "$work/b" "Tavrel - heating.sys" HOME="$work/home2"
size_is 1200 900
cd "$work/b"
shot 1
"$check" scaled "$window" tvr0001.png sharp || fail "sharp: the window does not show the screenshot"

# The mouse: the Help title opens the help index, the wheel moves its
# highlight, a click on its fourth topic (pixel row 151; the first is at 115,
# 12 rows apart) shows that topic, a click outside leaves help. Headless, the
# same keys.
click_at 608 10 1200 900
shot 2
click_at 320 240 1200 900 5
shot 3
click_at 300 151 1200 900
shot 4
click_at 2 470 1200 900
shot 5
headless_shots "$work/b/headless" "H %CTRLPRTSC %DOWN %CTRLPRTSC %DOWN %DOWN %ENTER %CTRLPRTSC %ESC %CTRLPRTSC %ALTQ"
for n in 2 3 4 5; do
  "$check" same "tvr000$n.png" "headless/tvr000$((n - 1)).png" "$status_line_top" ||
    fail "the clicks of screenshot $n drew another picture than its keys"
done

# Resized, in whole mode (Shift-F11), Alt-Enter, then as large as a maximized
# window.
xdotool windowsize --sync "$window" 1000 700; sleep 0.5
shot 6
"$check" scaled "$window" tvr0006.png sharp || fail "sharp after a resize"
send shift+F11
shot 7
"$check" scaled "$window" tvr0007.png whole || fail "whole after Shift-F11"
send shift+F11
# Fullscreen needs a window manager to take the whole screen; here Alt-Enter
# there and back must leave the window as it was, and reach no menu.
send alt+Return
send alt+Return
size_is 1000 700
shot 8
"$check" scaled "$window" tvr0008.png sharp || fail "sharp after Alt-Enter twice"
"$check" same tvr0008.png tvr0006.png "$status_line_top" || fail "Alt-Enter reached the program"
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1600 900; sleep 0.5
size_is 1600 900
shot 9
"$check" scaled "$window" tvr0009.png sharp || fail "sharp in a maximized window"
"$check" same tvr0009.png tvr0008.png "$status_line_top" || fail "a resize changed what the program drew"

# Closing the window is Alt-Q.
"$check" close "$window" || fail "cannot ask the window to close"
ended_cleanly
echo "the scaled windows showed their screenshots; clicks gave their keys; closing ended cleanly"
