#!/bin/sh
# A disk that takes no more bytes at the end of a run: the run must not end as a success.
# $1 the game, $2 the content, $3 a scratch profile path.
game=$1 content=$2 profile=$3
rm -f "$profile" "$profile-wal" "$profile-shm"
printf 'setpref Keep int 5\nframes 1\n' | "$game" run --profile "$profile" --content "$content" - || exit 1

# No file may grow (the signal a growing file raises is ignored, so the write fails instead).
out=$( (trap '' XFSZ; ulimit -f 0; printf 'setpref Keep int 6\nframes 3\npref Keep\n' |
        "$game" run --profile "$profile" --content "$content" -) 2>&1)
rc=$?
echo "$out"
[ "$rc" -eq 4 ] || { echo "exit $rc, want 4"; exit 1; }
echo "$out" | grep -q '^int 6$' || { echo "the write was not readable during the run"; exit 1; }
echo "$out" | grep -q '^fpsgame: progress could not be saved: [0-9]* writes\{0,1\} lost: ' ||
  { echo "no line counting the lost writes"; exit 1; }

# What the profile holds afterwards is what the exit code said: the old value.
after=$(printf 'pref Keep\n' | "$game" run --profile "$profile" --content "$content" -)
[ "$after" = "int 5" ] || { echo "Keep reads '$after' afterwards"; exit 1; }
