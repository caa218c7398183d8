#!/bin/sh
# Options given before the command are the command's: a profile named before `run` is the one
# played on, never the player's own; one the command does not take, or one given on both sides,
# is refused with a line and the command's usage, and nothing is played.
# $1 the game, $2 the content, $3 a scratch folder.
game=$1 content=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir" || exit 1
# The player's own profile, should the option be lost, is this one and not the real one.
FPSGAME_PROFILE="$dir/own.db"
export FPSGAME_PROFILE

printf 'setpref Probe int 7\n' | "$game" --profile "$dir/asked.db" --content "$content" run - || exit 1
[ -e "$dir/own.db" ] && { echo "the run before which a profile was named played on the player's own"; exit 1; }
got=$(printf 'pref Probe\n' | "$game" run --profile "$dir/asked.db" --content "$content" -)
[ "$got" = "int 7" ] || { echo "the profile named before the command holds '$got', want 'int 7'"; exit 1; }

# refused WORDS...: exit 2, the line (first) and the usage (then) on standard error, nothing played.
refused() {
  want=$1
  shift
  err=$("$game" "$@" 2>&1 >/dev/null </dev/null)
  rc=$?
  echo "$err"
  [ "$rc" -eq 2 ] || { echo "$*: exit $rc, want 2"; exit 1; }
  [ "$(echo "$err" | head -n 1)" = "$want" ] || { echo "$*: first line is not '$want'"; exit 1; }
  echo "$err" | grep -q '^Usage: fpsgame ' || { echo "$*: no usage"; exit 1; }
}
refused "fpsgame: --fresh before replay: replay takes no --fresh (give the options of a command after its name)" \
  --fresh replay "$dir/none.jsonl"
refused "fpsgame: --seed given both before run and after it" --seed 2 run --seed 3 --content "$content" -
refused "fpsgame: --profile and --fresh exclude each other" --profile "$dir/asked.db" run --fresh -
[ -e "$dir/own.db" ] && { echo "a refused command line played"; exit 1; }
exit 0
