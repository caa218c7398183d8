#pragma once

// The window and `shot` live in a program of their own, `fpsgame-window`, installed beside
// `fpsgame`: only it links SDL and the libraries SDL brings, so that `fpsgame run`, the console
// and everything headless start without loading them.

// Replaces this process with the window's program, handing it this command line (`prepend`, if
// not null, goes in front of its arguments: `play` for `fpsgame` alone on a display). Returns
// only when the program could not be started, with the reason on standard error: exit code 3.
int RunWindowProgram(char** argv, const char* prepend = nullptr);
