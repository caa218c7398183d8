#include "play/SimReport.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

// What the shell gives for a program it cannot find.
constexpr int kCommandNotFound = 127;
// The plots' size in pixels.
constexpr int kPlotWidth = 960;
constexpr int kPlotHeight = 400;

std::string Html(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '&': escaped += "&amp;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string LevelName(const LevelSummary& level) { return fmt::format("{}-{}", level.chapter, level.level); }

// Seconds per chapter, summed over each run's attempts and averaged over the runs that played it.
std::map<int, double> ChapterSeconds(const SimResult& result) {
    std::map<int, double> total;
    std::map<int, int> runs;
    for (const CampaignRun& run : result.runs) {
        std::map<int, double> mine;
        for (const LevelAttempt& attempt : run.attempts) mine[attempt.chapter] += attempt.seconds;
        for (const auto& [chapter, seconds] : mine) {
            total[chapter] += seconds;
            ++runs[chapter];
        }
    }
    for (auto& [chapter, seconds] : total) seconds /= runs[chapter];
    return total;
}

void WriteData(const SimResult& result, const SimOutputFolder& out) {
    std::string levels = "# index name win_rate mean_attempts stars_mean stars_min stars_max cash medals\n";
    for (const LevelSummary& l : result.levels) {
        levels += fmt::format("{} {} {:.4f} {:.3f} {:.3f} {} {} {:.1f} {:.2f}\n", l.campaignLevel, LevelName(l),
                              l.WinRate(), l.MeanAttempts(), l.starsMean, l.starsMin, l.starsMax, l.meanCash,
                              l.meanMedals);
    }
    out.Write("levels.dat", levels);
    std::string guns = "# index name, then the share of runs owning each gun when the level started\n";
    const double runs = static_cast<double>(std::max<std::size_t>(result.runs.size(), 1));
    for (const LevelSummary& l : result.levels) {
        guns += fmt::format("{} {}", l.campaignLevel, LevelName(l));
        for (const GunSummary& gun : result.guns) {
            const auto i = static_cast<std::size_t>(l.campaignLevel - 1);
            guns += fmt::format(" {:.4f}", i < gun.ownedBy.size() ? gun.ownedBy[i] / runs : 0.0);
        }
        guns += '\n';
    }
    out.Write("guns.dat", guns);
    std::string chapters = "# chapter minutes\n";
    for (const auto& [chapter, seconds] : ChapterSeconds(result)) {
        chapters += fmt::format("{} {:.3f}\n", chapter, seconds / 60.0);
    }
    out.Write("chapters.dat", chapters);
}

void WriteScript(const SimResult& result, const SimOutputFolder& out) {
    std::ostringstream gp;
    gp << fmt::format("set terminal pngcairo size {},{} font 'DejaVu Sans,10'\n", kPlotWidth, kPlotHeight);
    gp << "set grid ytics\nset key outside top center horizontal\nset style fill solid 0.7 border -1\n";
    gp << "set xtics rotate by -60 font ',8'\nset boxwidth 0.7\n";
    // The flagged spikes, marked over their bars.
    for (const int index : result.spikes) {
        const LevelSummary& level = result.levels[static_cast<std::size_t>(index)];
        gp << fmt::format("set label 'spike' at {},{:.3f} center textcolor rgb '#b00000' font ',9'\n", level.campaignLevel,
                          level.WinRate() + 0.04);
    }
    gp << "set output 'winrate.png'\nset title 'Win rate and attempts per level'\n"
          "set ylabel 'win rate (wins per attempt)'\nset yrange [0:1.05]\nset y2label 'attempts per run'\n"
          "set y2range [0:*]\nset y2tics\n"
          "plot 'levels.dat' using 1:3:xtic(2) with boxes lc rgb '#4a90d9' title 'win rate', "
          "'' using 1:4 axes x1y2 with linespoints lw 2 pt 7 lc rgb '#d9534f' title 'mean attempts'\n";
    gp << "unset y2tics\nunset y2label\nset y2range [*:*]\nunset label\n";
    gp << "set output 'stars.png'\nset title 'Stars per level (of the wins: mean, lowest to highest)'\n"
          "set ylabel 'stars'\nset yrange [0:3.5]\n"
          "plot 'levels.dat' using 1:5:6:7:xtic(2) with yerrorbars pt 7 lc rgb '#f0ad4e' title 'stars'\n";
    gp << "set output 'economy.png'\nset title 'Cash and medals over the campaign (after each level, mean of the runs)'\n"
          "set ylabel 'cash'\nset yrange [0:*]\nset y2label 'medals'\nset y2range [0:*]\nset y2tics\n"
          "plot 'levels.dat' using 1:8:xtic(2) with linespoints lw 2 pt 7 lc rgb '#5cb85c' title 'cash', "
          "'' using 1:9 axes x1y2 with linespoints lw 2 pt 5 lc rgb '#9b59b6' title 'medals'\n";
    gp << "unset y2tics\nunset y2label\n";
    gp << "set output 'guns.png'\nset title 'When each gun was bought (share of runs owning it as the level starts)'\n"
          "set ylabel 'share of runs'\nset yrange [0:1.05]\nplot ";
    for (std::size_t g = 0; g < result.guns.size(); ++g) {
        if (g > 0) gp << ", ";
        gp << fmt::format("'guns.dat' using 1:{}{} with steps lw 2 title {}", g + 3, g == 0 ? ":xtic(2)" : "",
                          Quoted(result.guns[g].title));
    }
    if (result.guns.empty()) gp << "0 title 'no guns in the store'";
    gp << "\n";
    gp << "set output 'chapters.png'\nset title 'Time per chapter (game minutes per run, all attempts)'\n"
          "set ylabel 'minutes'\nset yrange [0:*]\nset xtics norotate font ',10'\n"
          "plot 'chapters.dat' using 1:2:xtic(sprintf('chapter %d', $1)) with boxes lc rgb '#4a90d9' title 'minutes'\n";
    out.Write("report.gp", gp.str());
}

void WritePage(const SimResult& result, const SimOptions& options, const SimOutputFolder& out,
               const std::string& plotProblem) {
    std::ostringstream page;
    const int runs = static_cast<int>(result.runs.size());
    int finished = 0;
    for (const CampaignRun& run : result.runs) finished += run.finished ? 1 : 0;
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>fpsgame campaign simulation</title>\n"
            "<style>body{font-family:sans-serif;max-width:1000px;margin:2em auto;color:#222}"
            "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}"
            ".spike{background:#fbdada}.flag{color:#b00;font-weight:bold}img{max-width:100%}</style></head><body>\n";
    page << fmt::format("<h1>Campaign simulation</h1>\n<p>{} runs of the bot at skill {} (seed {}, at most {} attempts "
                        "a level{}): {} finished the campaign.</p>\n",
                        runs, options.campaign.skill, options.campaign.seed, options.campaign.maxAttempts,
                        options.campaign.levels > 0 ? fmt::format(", the first {} levels", options.campaign.levels) : "",
                        finished);
    page << "<h2>Flags</h2>\n<ul>\n";
    if (result.spikes.empty()) {
        page << fmt::format("<li>No difficulty spike: no level's win rate falls by more than {:.2f} from the level "
                            "before.</li>\n", options.spikeStep);
    }
    for (const int index : result.spikes) {
        const LevelSummary& before = result.levels[static_cast<std::size_t>(index - 1)];
        const LevelSummary& level = result.levels[static_cast<std::size_t>(index)];
        page << fmt::format("<li class=\"flag\">Difficulty spike at level {} \"{}\": win rate {:.2f}, down from {:.2f} "
                            "at level {} (step {:.2f}).</li>\n",
                            LevelName(level), Html(level.title), level.WinRate(), before.WinRate(), LevelName(before),
                            options.spikeStep);
    }
    bool unaffordable = false;
    for (const GunSummary& gun : result.guns) {
        if (gun.affordable > 0) continue;
        unaffordable = true;
        page << fmt::format("<li class=\"flag\">No run could afford the {} ({} {}).</li>\n", Html(gun.title), gun.price,
                            gun.currency);
    }
    if (!unaffordable) page << "<li>Every gun was within some run's reach.</li>\n";
    page << "</ul>\n";
    if (!plotProblem.empty()) page << "<p class=\"flag\">The plots are missing: " << Html(plotProblem) << "</p>\n";
    const char* captions[] = {"Win rate and attempts per level", "Stars per level", "Cash and medals over the campaign",
                              "When each gun was bought", "Time per chapter"};
    for (std::size_t i = 0; i < std::size(SimReport::kPlots); ++i) {
        page << fmt::format("<h2>{}</h2>\n<img src=\"{}\" alt=\"{}\">\n", captions[i], SimReport::kPlots[i], captions[i]);
    }
    page << "<h2>Levels</h2>\n<table><tr><th>level</th><th>title</th><th>runs</th><th>attempts</th><th>win rate</th>"
            "<th>attempts a run</th><th>seconds</th><th>stars</th></tr>\n";
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        const LevelSummary& l = result.levels[i];
        const bool spike = std::find(result.spikes.begin(), result.spikes.end(), static_cast<int>(i)) != result.spikes.end();
        page << fmt::format("<tr{}><td>{}</td><td style=\"text-align:left\">{}</td><td>{}</td><td>{}</td><td>{:.2f}</td>"
                            "<td>{:.2f}</td><td>{:.1f}</td><td>{:.2f} ({}&ndash;{})</td></tr>\n",
                            spike ? " class=\"spike\"" : "", LevelName(l), Html(l.title), l.runs, l.attempts,
                            l.WinRate(), l.MeanAttempts(), l.MeanSeconds(), l.starsMean, l.starsMin, l.starsMax);
    }
    page << "</table>\n<h2>Guns</h2>\n<table><tr><th>gun</th><th>price</th><th>runs that bought it</th>"
            "<th>runs that could afford it</th></tr>\n";
    for (const GunSummary& gun : result.guns) {
        page << fmt::format("<tr><td style=\"text-align:left\">{}</td><td>{} {}</td><td>{}</td><td>{}</td></tr>\n",
                            Html(gun.title), gun.price, gun.currency, gun.bought, gun.affordable);
    }
    page << fmt::format("</table>\n<p>Played in {:.1f} s on {} threads, {:.3f} CPU seconds a run. The tables: "
                        "<a href=\"runs.csv\">runs.csv</a>, <a href=\"summary.csv\">summary.csv</a>, "
                        "<a href=\"purchases.csv\">purchases.csv</a>.</p>\n</body></html>\n",
                        result.wallSeconds, result.jobs, result.cpuSecondsPerRun);
    out.Write("report.html", page.str());
}

}  // namespace

std::string SimReport::Write(const SimResult& result, const SimOptions& options, const SimOutputFolder& out) {
    WriteData(result, out);
    WriteScript(result, out);
    std::string problem;
    const std::string command = "cd " + Quoted(out.Staging().string()) + " && gnuplot report.gp > gnuplot.log 2>&1";
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) == kCommandNotFound) {
        problem = "gnuplot could not be run (is it installed? see " + (out.Out() / "gnuplot.log").string() + ")";
    } else {
        // Each picture whole, whatever gnuplot said: it may report nothing of one it could not
        // write to the end (a full disk).
        for (const char* plot : kPlots) out.CheckWritten(plot, true);
        if (WEXITSTATUS(status) != 0) problem = "gnuplot reported a problem: see " + (out.Out() / "gnuplot.log").string();
    }
    WritePage(result, options, out, problem);
    return problem;
}
