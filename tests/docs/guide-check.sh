#!/usr/bin/env bash
# Runs the user guide as a test.
#
# Every fenced block opened with "```tvr file=NAME" is written to a scratch
# directory as NAME. Every "$ command" of a "```console" block then runs
# there (tvr and tvrsim from the build, the examples of the source tree
# beside it, a headless workbench) and must succeed; in a "```console fails"
# block it must fail. The lines under a command are output it must print,
# each whole ("..." stands for lines left out).
#
# Then each key file of the guide (a block named NAME.key) runs in the
# workbench on its own, with the random seed 1, and its screenshots
# tvr0001.png, tvr0002.png ... must equal the committed images NAME-1.png,
# NAME-2.png ... beside the guide.
# With --update the images are written there instead.
#
#   guide-check.sh TVRSIM TVR GUIDE.md EXAMPLES_DIR [--update]
set -euo pipefail
tvrsim=$1
tvr=$2
guide=$3
examples=$4
update=${5:-}
images=$(dirname "$guide")/$(basename "$guide" .md)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/bin"
ln -s "$tvrsim" "$work/bin/tvrsim"
ln -s "$tvr" "$work/bin/tvr"
ln -s "$examples" "$work/run/examples"
export PATH="$work/bin:$PATH" TAVREL_BACKEND=headless

# The blocks: files into run/, commands into a list of
# "RUN<TAB>0|1<TAB>command" and "OUT<TAB>line" records.
awk -v dir="$work/run" -v list="$work/commands.txt" '
  function flush() { if (file != "") close(file); file = "" }
  mode == "" && /^```tvr file=/ { sub(/^```tvr file=/, ""); file = dir "/" $1; mode = "file"; printf "" > file; next }
  mode == "" && /^```console( fails)?$/ { mode = "console"; fails = ($0 ~ /fails$/); next }
  mode != "" && /^```$/ { flush(); mode = ""; next }
  mode == "file" { print > file; next }
  mode == "console" && /^\$ / { print "RUN\t" fails "\t" substr($0, 3) > list; next }
  mode == "console" && $0 != "..." && $0 != "" { print "OUT\t" $0 > list }
' "$guide"
[[ -s $work/commands.txt ]] || { echo "FAIL: no commands found in $guide"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

check_output() {  # command, output file, expected lines (one per line)
  local line missing=0
  while IFS= read -r line; do
    [[ -z $line ]] && continue
    # grep reads all of it: stopping at the first match would cut sed off
    # (SIGPIPE), and pipefail would count the match as a failure.
    sed 's/[[:space:]]*$//' "$2" | grep -xF -- "${line%"${line##*[![:space:]]}"}" >/dev/null ||
      { fail "\"$1\" did not print: $line"; missing=1; }
  done <<<"$3"
  ((missing == 0)) || { echo "  it printed:"; sed 's/^/    /' "$2" | head -20; }
}

commands=0
command=
expected=
should_fail=0
finish_command() {
  [[ -z $command ]] && return 0
  commands=$((commands + 1))
  local status=0
  # Apart, so that the two streams cannot cut into each other's lines.
  (cd "$work/run" && bash -c "$command") >"$work/stdout.txt" 2>"$work/stderr.txt" </dev/null || status=$?
  cat "$work/stdout.txt" "$work/stderr.txt" >"$work/output.txt"
  if ((should_fail)) && ((status == 0)); then
    fail "\"$command\" succeeded but the guide shows it failing"
  elif ((!should_fail)) && ((status != 0)); then
    fail "\"$command\" ended with status $status"; sed 's/^/    /' "$work/output.txt" | head -20
  fi
  check_output "$command" "$work/output.txt" "$expected"
  command=
  expected=
}
while IFS=$'\t' read -r kind a b; do
  if [[ $kind == RUN ]]; then
    finish_command
    should_fail=$a
    command=$b
  else
    expected+="$a"$'\n'
  fi
done <"$work/commands.txt"
finish_command

# Screenshots, one key file at a time.
shots=0
for key in "$work"/run/*.key; do
  [[ -e $key ]] || continue
  name=$(basename "$key" .key)
  scratch="$work/shots/$name"
  mkdir -p "$scratch"
  cp -r "$work"/run/. "$scratch"/
  rm -f "$scratch"/tvr[0-9][0-9][0-9][0-9].png
  (cd "$scratch" && "$tvr" /SEED=1 "/KEY=$name.key") >"$work/output.txt" 2>&1 </dev/null ||
    { fail "key file $name.key ended with an error"; sed 's/^/    /' "$work/output.txt" | head -20; continue; }
  n=0
  for shot in "$scratch"/tvr[0-9][0-9][0-9][0-9].png; do
    [[ -e $shot ]] || continue
    n=$((n + 1))
    shots=$((shots + 1))
    image="$images/$name-$n.png"
    if [[ $update == --update ]]; then
      mkdir -p "$images"
      cp "$shot" "$image"
    elif ! cmp -s "$shot" "$image"; then
      fail "$image is not what $name.key shows now (refresh the images: make guide-images)"
    fi
  done
  ((n > 0)) || fail "key file $name.key took no screenshot"
done

# Every image the guide shows is one of them.
while IFS= read -r image; do
  [[ -e $(dirname "$guide")/$image ]] || fail "the guide shows $image, which no key file makes"
done < <(grep -o '!\[[^]]*\]([^)]*)' "$guide" | sed 's/.*(\(.*\))/\1/')

echo "guide: $commands commands, $shots screenshots, $failures failures"
((failures == 0))
