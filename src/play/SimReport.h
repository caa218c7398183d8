#pragma once

#include <string>

#include "play/SimulatorOutput.h"
#include "play/Simulator.h"

// report.html of a simulation: what a designer reads at a glance. Its plots are drawn by
// gnuplot as PNG files beside it, from data files and a script it writes there too
// (report.gp, *.dat): the win rate and attempts per level across the campaign, the stars per
// level, cash and medals over the campaign, when each gun was bought, and the time per chapter.
// It flags the difficulty spikes (a level whose win rate falls by more than the step from the
// level before) and the guns no run could afford.
class SimReport {
public:
    // The plots' files, in the order the page shows them.
    static constexpr const char* kPlots[] = {"winrate.png", "stars.png", "economy.png", "guns.png", "chapters.png"};

    // Writes the page and its plots; returns "" or, when gnuplot could not draw them, why (the
    // page is written all the same, its plots missing). Throws SimOutputFolder::WriteFailed when
    // a file, a plot included, could not be written whole.
    static std::string Write(const SimResult& result, const SimOptions& options, const SimOutputFolder& out);
};
