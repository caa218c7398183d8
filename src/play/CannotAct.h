#pragma once

#include "play/ScriptError.h"

// A console line that is well formed but that the game cannot act on now: a kit input with no
// level being played, the player dead, the level under an advert or standing still; `ads
// close` with no advert on screen. Thrown before anything is done, so it changes nothing, and a
// recording never holds it. The message says why, and what to do where something can be done;
// the console puts the command's name before it. A script counts it as a failed check and goes
// on (exit 1, as after a failed `expect`); the interactive console prints it.
struct CannotAct : ScriptError {};
