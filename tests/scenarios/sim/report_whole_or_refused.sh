#!/usr/bin/env bash
# The simulator never reports success with a report it could not write: a folder that cannot
# take a report is refused before any run is played (exit 2, one line), a write that fails ends
# with exit 4 and a line naming the file, and the report in place before stays whole, however
# the new one fails (a full disk, the simulator killed while gnuplot draws).
# $1 the game, $2 the content, $3 a scratch folder.
game=$1 content=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
out="$dir/report"
sim=("$game" sim --runs 1 --skill 1 --levels 1 --max-attempts 1 --content "$content")
fail() { echo "$*"; exit 1; }
# A fingerprint of the folder's files, names and bytes.
print() { (cd "$1" && find . -type f | LC_ALL=C sort | xargs sha256sum); }

"${sim[@]}" --out "$out" 2>"$dir/err" || { cat "$dir/err"; fail "the first report: exit $?"; }
[ -s "$out/report.html" ] && [ -s "$out/winrate.png" ] || fail "the first report is not whole"
before=$(print "$out")

# refused LINE ARGS...: one line matching LINE on standard error (after any progress), the old
# report as it was and no staging folder left beside it.
refused() {
  want=$1
  shift
  local err
  err=$( (trap '' XFSZ; "$@") 2>&1 >/dev/null | tr '\r' '\n' | grep -v '^\[' | grep -v '^ *$')
  echo "$err"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$*: not one line: $err"
  [ "$(print "$out")" = "$before" ] || fail "$*: the report in place changed"
  ls -A "$dir" | grep -q '^\.report\.sim-' && fail "$*: a staging folder was left"
  printf '%s\n' "$err" | grep -q "$want" || fail "$*: the line does not say '$want'"
  return 0
}

# No file may grow past 2 KiB: the first bigger one fails to be written, by its name.
refused "^fpsgame: the report could not be written: $out/[a-z]*\.[a-z]*: " \
  bash -c 'ulimit -f 2; exec "$@"' sh "${sim[@]}" --out "$out"
(trap '' XFSZ; ulimit -f 2; "${sim[@]}" --out "$out" >/dev/null 2>&1)
[ $? -eq 4 ] || fail "a report cut by a full disk: exit $?, want 4"

touch "$dir/a-file"
refused "^fpsgame: --out $dir/a-file: is a file, not a folder$" "${sim[@]}" --out "$dir/a-file"
mkdir -p "$dir/notes" && echo keep >"$dir/notes/notes.txt"
refused "^fpsgame: --out $dir/notes: holds notes.txt, which is not part of a simulation's report" \
  "${sim[@]}" --out "$dir/notes"
[ "$(cat "$dir/notes/notes.txt")" = keep ] || fail "a folder that was not a report lost a file"
refused "^fpsgame: --out /proc/fpsgame-sim: nothing can be written there" "${sim[@]}" --out /proc/fpsgame-sim
"${sim[@]}" --out "$dir/a-file" 2>/dev/null
[ $? -eq 2 ] || fail "--out naming a file: exit $?, want 2"

# Killed while gnuplot draws (a gnuplot that waits to be killed): the old report stays whole,
# and the next simulation clears what the killed one left.
mkdir -p "$dir/bin"
cat >"$dir/bin/gnuplot" <<EOF
#!/bin/sh
echo \$\$ >"$dir/gnuplot.pid"
exec sleep 60
EOF
chmod +x "$dir/bin/gnuplot"
PATH="$dir/bin:$PATH" "${sim[@]}" --out "$out" 2>/dev/null &
simPid=$!
for _ in $(seq 100); do [ -s "$dir/gnuplot.pid" ] && break; sleep 0.1; done
[ -s "$dir/gnuplot.pid" ] || { kill "$simPid"; fail "gnuplot was never started"; }
kill -9 "$simPid"
wait "$simPid" 2>/dev/null
kill "$(cat "$dir/gnuplot.pid")"
[ "$(print "$out")" = "$before" ] || fail "a simulation killed while gnuplot drew changed the report in place"
ls -A "$dir" | grep -q '^\.report\.sim-' || fail "the killed simulation left no staging folder (was it killed?)"
"${sim[@]}" --out "$out" 2>/dev/null || fail "the report after a killed one: exit $?"
ls -A "$dir" | grep -q '^\.report\.sim-' && fail "the killed simulation's staging folder is still there"
[ -s "$out/report.html" ] || fail "no report after the killed one"
exit 0
