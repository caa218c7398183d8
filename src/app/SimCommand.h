#pragma once

// `fpsgame sim`: its options, read and checked by the command line (a number in the wrong form
// or out of its range is refused there, before anything is played), and the command itself.
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "play/Simulator.h"

struct SimCommandOptions {
    SimOptions sim;
    std::string content;
    std::string out;
    std::string level;  // --level C-L
    std::vector<std::string> compare;  // --compare A B
    std::string sweep;                 // --sweep PATH=V1,V2,...
};

// Adds `sim` and its options to the command line.
CLI::App* AddSimCommand(CLI::App& cli, SimCommandOptions& options);

// Plays the simulation (or the comparison, or the sweep) and writes its report. Exit 0 when all
// of it is written; 2 when the output folder cannot take a report or the comparison or sweep
// cannot be made (said before any run is played); 4 when a file of the report could not be
// written whole (the line names it; the old report, if any, stays), or when gnuplot could not be
// run (the page is written without the plots).
[[nodiscard]] int RunSim(SimCommandOptions options);

// Validators of the command line's numbers, in the forms a person types: a whole number in
// decimal digits (no sign, no 0x), and a finite decimal number (no nan, inf or hexadecimal).
[[nodiscard]] const CLI::Validator& WholeNumber();
[[nodiscard]] const CLI::Validator& FiniteNumber();
// A level as chapter-level, each a whole number: "3-9".
[[nodiscard]] const CLI::Validator& LevelName();
