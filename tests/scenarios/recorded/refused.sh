#!/bin/sh
# What `fpsgame replay` makes of a recording it cannot play, and `--record` of a file it cannot
# write: one line and the README's exit code each time, at once (3: cannot play this
# recording; 1: it went another way; 4: the recording could not be written whole).
# $1 the game, $2 the content, $3 a scratch folder.
game=$1 content=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
fail() { echo "$*"; exit 1; }
# check CODE PATTERN ARGS...: the game with ARGS ends within 20 s with CODE and one line holding PATTERN.
check() {
  want=$1 pattern=$2
  shift 2
  out=$(timeout 20 "$game" "$@" 2>&1)
  rc=$?
  echo "$* -> $rc: $out"
  [ "$rc" -eq "$want" ] || fail "exit $rc, want $want"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "not one line"
  printf '%s\n' "$out" | grep -q -- "$pattern" || fail "no \"$pattern\""
}

printf 'setpref AcceptPolicy int 1\nframes 1\nsetpref LastStoryIndex int 0\nsetpref LevelToPlay int 1\nload Chapter1\nframes 1\nkit aim-at 0\nkit fire 0.5\nwait 1\n' >"$dir/level.fps"
"$game" run --fresh --content "$content" --record "$dir/good.jsonl" "$dir/level.fps" || fail "the recording's run failed"
check 0 "replay matched the recording" replay --content "$content" "$dir/good.jsonl"
check 0 "each frame's hash too" replay --every-frame --content "$content" "$dir/good.jsonl"

head -n 1 "$dir/good.jsonl" >"$dir/header.jsonl"
check 3 "ends at frame 0 without its end: it was cut" replay --content "$content" "$dir/header.jsonl"
head -n 50 "$dir/good.jsonl" >"$dir/cut.jsonl"
check 3 "without its end: it was cut" replay --content "$content" "$dir/cut.jsonl"
grep -v '"digest"' "$dir/good.jsonl" >"$dir/no_digests.jsonl"
check 3 "left no line" replay --content "$content" "$dir/no_digests.jsonl"
sed 's/"build":"[0-9a-f]*"/"build":"0123456789abcdef"/' "$dir/good.jsonl" >"$dir/other_build.jsonl"
check 3 "made by another build of the game (0123456789abcdef; this is " replay --content "$content" "$dir/other_build.jsonl"
check 0 "made by build 0123456789abcdef" replay --any-build --content "$content" "$dir/other_build.jsonl"
sed 's/"input":"kit aim-at 0"/"input":"kit aim-at 2"/' "$dir/good.jsonl" >"$dir/edited.jsonl"
check 1 "replay differs from the recording first at frame 60" replay --content "$content" "$dir/edited.jsonl"
check 3 "/dev/zero: a device, not a recording" replay /dev/zero
check 3 "a folder, not a recording" replay "$dir"

# A pipe whose first line never ends.
out=$(head -c 20000000 /dev/zero | timeout 20 "$game" replay /dev/stdin 2>&1)
rc=$?
echo "a pipe of zeros -> $rc: $out"
[ "$rc" -eq 3 ] && printf '%s\n' "$out" | grep -q "a line longer than 16777216 bytes" || fail "the endless line was not refused"

# Writing the recording: a device that takes nothing, a file that may not grow past a block.
check 4 "the recording could not be written: /dev/full: write failed: No space left on device" \
  run --fresh --content "$content" --record /dev/full "$dir/level.fps"
out=$( (trap '' XFSZ; ulimit -f 1; timeout 20 "$game" run --fresh --content "$content" --record "$dir/small.jsonl" "$dir/level.fps") 2>&1)
rc=$?
echo "a file that cannot grow -> $rc: $out"
[ "$rc" -eq 4 ] && printf '%s\n' "$out" | grep -q "the recording could not be written: $dir/small.jsonl: write failed: File too large" ||
  fail "the cut recording was not reported"
