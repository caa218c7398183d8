#pragma once

// Two levels played through the console, the way the scenarios play them.
namespace levelscripts {

// Chapter 1, level 1: turned to, shot at, walked around, won.
inline constexpr const char* kFirstLevelWon = R"(setpref AcceptPolicy int 1
frames 1
setpref LastStoryIndex int 0
setpref LevelToPlay int 1
load Chapter1
frames 1
kit aim-at 0
kit fire 0.5
kit aim-at 1
kit fire 0.5
kit move 0 -1 1.8
kit aim-at 2
kit fire 0.5
wait 3
expect active GameController.gameCompleteScreen == true
)";

// Chapter 3, level 1: the player walks into the open, fires once and is hunted down.
inline constexpr const char* kChapterThreeLost = R"(setpref AcceptPolicy int 1
frames 1
setpref LastStoryIndex int 2
setpref LevelToPlay int 1
load Chapter3
frames 1
kit move 1 0.3 2
kit look 30 10
kit fire
wait 30
expect active GameController.gameFailScreen == true
)";

}  // namespace levelscripts
