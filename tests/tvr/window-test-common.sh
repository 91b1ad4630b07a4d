# Shared by the window tests (sourced): a work directory removed at exit
# together with the Xvfb and tvr processes the test started, and fail.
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
status_line_top=464  # the bottom line of the screen: function keys or key-file keys
