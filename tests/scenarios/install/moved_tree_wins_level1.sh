#!/bin/sh
# The installed tree, moved to another folder, plays: its programs find the world library, the
# content and the generated sprites and sounds beside them, and a level runs on one C++ runtime.
# Then, with its content taken away, it says where the content belongs instead of reading the
# build tree's.
# Arguments: cmake, the build folder, the script that wins level 1 of chapter 1, and "loaded" or
# "linked" (how the build has the world library).
set -eu
cmake=$1 build=$2 script=$3 world=$4
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fpsgame-install-XXXXXX")
game=
cleanup() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/installed" >/dev/null
mv "$scratch/installed" "$scratch/moved"
tree=$scratch/moved
program=$tree/bin/fpsgame
export FPSGAME_CACHE="$scratch/cache"

for file in bin/fpsgame-window share/fpsgame/content/build.json share/fpsgame/content/scenes/Chapter1.json; do
  [ -f "$tree/$file" ] || fail "$file is not installed"
done
ls "$tree"/share/fpsgame/generated/sprites/*.png >/dev/null 2>&1 || fail "no generated sprites installed"
ls "$tree"/share/fpsgame/generated/sounds/*.wav >/dev/null 2>&1 || fail "no generated sounds installed"
if [ "$world" = loaded ]; then
  [ -f "$tree/lib/fpsgame/libfpsgame_world.so" ] || fail "the world library is not installed"
fi

# Linked against one C++ runtime, none of it from the build tree.
ldd "$program" >"$scratch/ldd"
[ "$(grep -c 'libstdc++' "$scratch/ldd")" -eq 1 ] || fail "ldd shows other than one libstdc++: $(cat "$scratch/ldd")"
if grep -F "$build" "$scratch/ldd"; then fail "the installed program links from the build tree"; fi

# The level is played from standard input, so that its process can be looked at once the
# level's arena (and with it the world library) is loaded, before the input ends.
mkfifo "$scratch/input"
"$program" run --fresh --seed 1 - <"$scratch/input" >"$scratch/output" 2>&1 &
game=$!
exec 3>"$scratch/input"
cat "$script" >&3
if [ "$world" = loaded ]; then
  tries=0
  until grep -q libfpsgame_world "/proc/$game/maps" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "the world library was not loaded within a minute"
    sleep 0.1
  done
  awk '{print $6}' "/proc/$game/maps" | sort -u >"$scratch/maps"
  [ "$(grep -c 'libstdc++' "$scratch/maps")" -eq 1 ] || fail "the level maps other than one libstdc++: $(grep 'libstdc++' "$scratch/maps")"
  grep -q "^$tree/lib/fpsgame/libfpsgame_world.so$" "$scratch/maps" ||
    fail "the world library was not the moved tree's: $(grep libfpsgame_world "$scratch/maps")"
fi
exec 3>&-
status=0
wait "$game" || status=$?
game=
cat "$scratch/output"
[ "$status" -eq 0 ] || fail "the level script exited $status"

# Without its content the moved tree names the place the content belongs.
mv "$tree/share/fpsgame/content" "$tree/share/fpsgame/content-away"
status=0
printf 'frames 1\n' | "$program" run --fresh - >"$scratch/output" 2>&1 || status=$?
cat "$scratch/output"
[ "$status" -eq 3 ] || fail "a tree without content exited $status, not 3"
grep -qF "$tree/share/fpsgame/content/" "$scratch/output" || fail "the message does not name the installed content"
echo "the moved tree won level 1"
