#pragma once

#include <string>
#include <vector>

#include "play/SimulatorOutput.h"
#include "play/Simulator.h"
#include "play/SimulatorVariants.h"

// report.html of a simulation: what a designer reads at a glance, every rate with its interval
// and its count. Its plots are drawn by gnuplot as PNG files beside it, from data files and a
// script it writes there too (report.gp, *.dat): the first-try win rate and the win rate per
// attempt of each level with their intervals, the funnel of runs reaching each level, the stars
// per level, cash and medals over the campaign, when each gun was bought, and the time per
// chapter. It flags the spikes and slides of difficulty (see SimResult), the levels no run
// reached and the guns no run could afford. Every file opens with the simulation's metadata, and
// each plot carries it in a corner.
class SimReport {
public:
    // The plots' files, in the order the page shows them.
    static constexpr const char* kPlots[] = {"winrate.png", "funnel.png", "stars.png", "economy.png", "guns.png",
                                             "chapters.png"};

    // Writes the page and its plots; returns "" or, when gnuplot cannot be run (not installed),
    // why (the page is written all the same, its plots missing). Throws
    // SimOutputFolder::WriteFailed when a file, a plot included, could not be written whole.
    static std::string Write(const SimResult& result, const SimMeta& meta, const SimOptions& options,
                             const SimOutputFolder& out);

    // The page and plot of a comparison (compare.png: each level's difference with its
    // interval, and both rates) and of a sweep (sweep.png: each level's first-try win rate
    // against the setting); the same promises as Write.
    static std::string WriteCompare(const SimPlan& plan, const std::vector<CompareRow>& rows, const SimMeta& meta,
                                    const SimOutputFolder& out);
    static std::string WriteSweep(const SimPlan& plan, const std::vector<SweepRow>& rows, const SimMeta& meta,
                                  const SimOutputFolder& out);

    // Runs gnuplot on `script` in the staging folder and checks that each of `plots` came out
    // whole; "" or, when gnuplot cannot be run, why. Throws SimOutputFolder::WriteFailed for a
    // plot cut short or missing, or gnuplot failing.
    static std::string Draw(const SimOutputFolder& out, const std::string& script, const std::vector<std::string>& plots);

    // A rate for a page's table, "0.62 [0.55, 0.69]" with its interval, a dash for no trials.
    [[nodiscard]] static std::string RateCell(int successes, int trials);
    // Text for an HTML page, its markup characters escaped.
    [[nodiscard]] static std::string Html(const std::string& text);
    // Text in gnuplot's single quotes.
    [[nodiscard]] static std::string GnuplotText(const std::string& text);
    // The opening of a report page: its metadata in a comment, its title, its style.
    [[nodiscard]] static std::string PageHead(const SimMeta& meta, const std::string& title);
    // gnuplot's settings every plot of a report shares, with the metadata in the corner.
    [[nodiscard]] static std::string PlotHead(const SimMeta& meta);
};
