#!/usr/bin/env bash
# `fpsgame sim --compare` and `--sweep` through the program: each writes its table, its plot and
# its page, every file opened by the metadata line; one that cannot be made is refused with exit
# 2 and one line before anything is played.
# $1 the game, $2 the content, $3 a scratch folder.
game=$1 content=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
sim=("$game" sim --runs 3 --level 1-1 --max-attempts 1 --content "$content")
fail() { echo "$*"; exit 1; }

"${sim[@]}" --compare 0 1 --out "$dir/compare" 2>"$dir/err" || { cat "$dir/err"; fail "compare: exit $?"; }
for file in compare.csv summary-a.csv summary-b.csv runs-a.csv runs-b.csv report.html compare.png; do
  [ -s "$dir/compare/$file" ] || fail "compare wrote no $file"
done
head -n 1 "$dir/compare/compare.csv" | grep -q '^# fpsgame-sim format=2 compare=skill skill_a=0 content_a=' ||
  fail "compare.csv opens with: $(head -n 1 "$dir/compare/compare.csv")"
sed -n 2p "$dir/compare/compare.csv" | grep -qx 'chapter,level,win_rate_a,win_rate_b,diff,diff_lo,diff_hi,p_value,runs,p_adjusted' ||
  fail "compare.csv's columns: $(sed -n 2p "$dir/compare/compare.csv")"
grep -q 'src="compare.png"' "$dir/compare/report.html" || fail "the compare page shows no plot"

"${sim[@]}" --sweep skill=0,0.5,1 --out "$dir/sweep" 2>"$dir/err" || { cat "$dir/err"; fail "sweep: exit $?"; }
for file in sweep.csv summary-1.csv summary-2.csv summary-3.csv report.html sweep.png; do
  [ -s "$dir/sweep/$file" ] || fail "sweep wrote no $file"
done
[ "$(grep -c '^[0-9.]*,1,1,3,' "$dir/sweep/sweep.csv")" -eq 3 ] || fail "sweep.csv: $(cat "$dir/sweep/sweep.csv")"

# refused LINE ARGS...: exit 2, one line (the progress bar aside), and no report.
refused() {
  local want=$1 err rc
  shift
  err=$("${sim[@]}" "$@" --out "$dir/refused" 2>&1 >/dev/null)
  rc=$?
  err=$(printf '%s\n' "$err" | tr '\r' '\n' | grep -v '^\[' | grep -v '^ *$')
  [ "$rc" -eq 2 ] || fail "$*: exit $rc, want 2: $err"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$*: not one line: $err"
  printf '%s\n' "$err" | grep -q "$want" || fail "$*: the line does not say '$want': $err"
  [ -e "$dir/refused" ] && fail "$*: a report was written"
  return 0
}
refused "'2' is neither a content folder nor a skill" --compare 0.5 2
refused "compare two content folders or two skills" --skill 0.5 --compare 0.5 "$content"
refused "the Enemy template of Chapter1.json sets no wings" --skill 0.5 --sweep enemy.wings=1,2
refused "'x' is not a finite decimal number" --skill 0.5 --sweep enemy.damage=1,x
exit 0
