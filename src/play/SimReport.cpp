/*
 * Turns the result of a campaign simulation into gnuplot data files, one gnuplot script, the
 * pictures it draws and an HTML page that shows them. SimReport::Write drives the work: the data
 * files come first, then the script grows in two steps (campaign plots, then death maps), Draw
 * runs gnuplot in the staging folder, and the page is written last. Data files and script are tied
 * by position: column and block numbers in the plot commands must match the order in which the
 * data is written. A figure that no run produced travels as a missing value in the data and as a
 * dash in the tables. If gnuplot cannot be run, the page is still written with a notice, while a
 * failed drawing throws before the page exists.
 */
#include "play/SimReport.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

// What the shell gives for a program it cannot find.
constexpr int kCommandNotFound = 127;
// The plots' size in pixels.
constexpr int kPlotWidth = 960;
// The death maps replace this size with a square terminal of their own, set in WriteDeaths.
constexpr int kPlotHeight = 400;
// What a data file holds for a figure of no run: gnuplot leaves a gap there, never a 0.
constexpr const char* kUnknown = "?";

// Inside single quotes the shell takes every character as it is, except the single quote itself.
// That one closes the string, adds an escaped quote and opens the string again, so it's becomes
// 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Chapter 2, level 3 gives 2-3. The name holds no blank, so it stays one column in the data files.
std::string LevelName(const LevelSummary& level) { return fmt::format("{}-{}", level.chapter, level.level); }

// An unknown figure still fills its column, so the columns after it keep their numbers. PlotHead
// declares the same mark as gnuplot's missing value; change both together.
std::string Value(bool known, double value, int decimals = 4) {
    return known ? fmt::format("{:.{}f}", value, decimals) : kUnknown;
}

// Takes a share from 0 to 1 and gives whole percent without the sign: 0.256 becomes 26.
std::string Percent(double share) { return fmt::format("{:.0f}", 100.0 * share); }
std::string RateCell(int successes, int trials) { return SimReport::RateCell(successes, trials); }
// The result is markup, so it goes into the page as it is and must not pass through Html. With no
// sample there is no mean to show, hence the dash.
std::string MeanCell(const simstats::Mean& m, int decimals) {
    if (m.n <= 0) return "&mdash;";
    return fmt::format("{:.{}f} <small>[{:.{}f}, {:.{}f}]</small>", m.mean, decimals, m.lo, decimals, m.hi, decimals);
}

// Seconds per chapter, summed over each run's attempts and averaged over the runs that played it.
std::map<int, double> ChapterSeconds(const SimResult& result) {
    // Both maps get their keys in the same step below, so the division at the end finds a count of
    // at least 1 for each chapter.
    std::map<int, double> total;
    std::map<int, int> runs;
    for (const CampaignRun& run : result.runs) {
        // Attempts are summed per run first, so that a run counts once for a chapter however many
        // attempts it made there. If two of ten runs played chapter 2, for 300 s and 500 s, the
        // average is 400 s, not 80 s.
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

// Writes the three tables that Script plots. Each opens with the meta line and a line of column
// names, both of which gnuplot skips as comments.
void WriteData(const SimResult& result, const SimMeta& meta, const SimOutputFolder& out) {
    std::string levels = meta.Line() +
                         "\n# x name reached_share first_try lo hi win_rate lo hi mean_attempts cash medals "
                         "stars_1 stars_2 stars_3 reached\n";
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        const LevelSummary& l = result.levels[i];
        const simstats::Interval first = l.FirstTryInterval();
        const simstats::Interval rate = l.WinRateInterval();
        // Two separate conditions decide what is known: rates, cash and medals need a run that
        // reached the level, star shares need a win.
        const bool reached = l.Reached();
        const bool won = l.wins > 0;
        // The star shares are computed before Value decides whether to show them, so the divisor
        // must not be 0 even for a level nobody won. Being a double, it also keeps the division
        // from dropping the fraction.
        const double wins = std::max(l.wins, 1);
        // Sixteen columns, which Script addresses by number: 3 is the reached share, 4 to 6 the
        // first-try rate with its interval, 7 to 9 the win rate with its interval, 10 the
        // attempts, 11 cash, 12 medals, 13 to 15 the star shares, 16 the count of runs. A new
        // column belongs at the end, or the numbers in the plot commands must move with it.
        levels += fmt::format("{} {} {:.4f} {} {} {} {} {} {} {} {} {} {} {} {} {}\n", i + 1, LevelName(l),
                              l.runs > 0 ? static_cast<double>(l.reached) / l.runs : 0.0,
                              Value(reached, l.FirstTryWinRate()), Value(reached, first.lo), Value(reached, first.hi),
                              Value(reached, l.WinRate()), Value(reached, rate.lo), Value(reached, rate.hi),
                              Value(reached, l.MeanAttempts(), 3), Value(reached, l.meanCash, 1),
                              Value(reached, l.meanMedals, 2), Value(won, l.starCounts[1] / wins),
                              Value(won, l.starCounts[2] / wins), Value(won, l.starCounts[3] / wins), l.reached);
    }
    out.Write("levels.dat", levels);
    std::string guns = meta.Line() + "\n# x name, then the share of runs owning each gun when the level started\n";
    // At least 1, so that a result without runs gives shares of 0 instead of dividing by zero.
    const double runs = static_cast<double>(std::max<std::size_t>(result.runs.size(), 1));
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        guns += fmt::format("{} {}", i + 1, LevelName(result.levels[i]));
        // One column per gun, in the order of result.guns, which Script relies on. A gun whose
        // list ends before this level counts as owned by nobody.
        for (const GunSummary& gun : result.guns) guns += fmt::format(" {:.4f}", i < gun.ownedBy.size() ? gun.ownedBy[i] / runs : 0.0);
        guns += '\n';
    }
    out.Write("guns.dat", guns);
    std::string chapters = meta.Line() + "\n# chapter minutes\n";
    // The map is sorted by its key, so the chapters come out in ascending order.
    for (const auto& [chapter, seconds] : ChapterSeconds(result)) chapters += fmt::format("{} {:.3f}\n", chapter, seconds / 60.0);
    out.Write("chapters.dat", chapters);
}

// Builds the commands for the campaign plots. Gnuplot keeps its settings from one plot to the
// next, so each section sets what it needs and clears what would leak into the next; moving a
// section means checking both.
std::string Script(const SimResult& result, const SimMeta& meta) {
    std::string gp = SimReport::PlotHead(meta);
    gp += "set xtics rotate by -60 font ',8'\nset boxwidth 0.7\n";
    // The flags, over their levels.
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        // The label ids start at 10 to stay clear of label 1, the caption that PlotHead sets. For
        // the third level (i = 2) this is label 12 at x = 3, matching the x column, which counts
        // from 1. A level that is both a spike and part of a slide is marked as a spike.
        const LevelSummary& l = result.levels[i];
        if (!l.spike && !l.slide) continue;
        gp += fmt::format("set label {} '{}' at {},1.02 center textcolor rgb '#b00000' font ',8'\n", 10 + i,
                          l.spike ? "spike" : "slide", i + 1);
    }
    // The attempts have their own axis on the right, since they are counts and not shares. The
    // range up to 1.08 leaves room for the flags placed at 1.02.
    gp += "set output 'winrate.png'\nset title 'Win rate per level, with 95 % intervals (no bar: no run reached it)'\n"
          "set ylabel 'win rate'\nset yrange [0:1.08]\nset y2label 'attempts per run'\nset y2range [0:*]\nset y2tics\n"
          "plot 'levels.dat' using 1:4:xtic(2) with boxes lc rgb '#4a90d9' title 'first-try win rate', "
          "'' using 1:4:5:6 with yerrorbars lc rgb '#1f4e79' pt 0 notitle, "
          "'' using 1:7:8:9 with yerrorlines lw 1.5 pt 7 ps 0.6 lc rgb '#f0ad4e' title 'wins per attempt', "
          "'' using 1:10 axes x1y2 with linespoints lw 1.5 pt 5 ps 0.5 lc rgb '#d9534f' title 'attempts per run'\n";
    gp += "unset y2tics\nunset y2label\nset y2range [*:*]\n";
    // Takes the flags off before the next picture. They go one id at a time because a bare unset
    // label would remove the caption as well.
    for (std::size_t i = 0; i < result.levels.size(); ++i) gp += fmt::format("unset label {}\n", 10 + i);
    // The count from column 16 is drawn 0.03 above its bar, and the range to 1.12 keeps it inside
    // the picture for a level that all runs reached.
    gp += "set output 'funnel.png'\nset title 'Runs reaching each level (share of all runs; the count above)'\n"
          "set ylabel 'share of runs'\nset yrange [0:1.12]\n"
          "plot 'levels.dat' using 1:3:xtic(2) with boxes lc rgb '#5cb85c' title 'reached', "
          "'' using 1:($3+0.03):(sprintf('%d',$16)) with labels font ',7' notitle\n";
    // The bars look stacked because they are painted over each other, the tallest first. With
    // shares 0.2, 0.5 and 0.3 the heights are 1.0, 0.8 and 0.3, which leaves bands of 0.2, 0.5 and
    // 0.3 in view. Another drawing order would hide the shorter bars.
    gp += "set output 'stars.png'\nset title 'Stars per level (share of the wins)'\nset ylabel 'share of wins'\n"
          "set yrange [0:1.05]\n"
          "plot 'levels.dat' using 1:($13+$14+$15):xtic(2) with boxes lc rgb '#d9534f' title '1 star', "
          "'' using 1:($14+$15) with boxes lc rgb '#f0ad4e' title '2 stars', "
          "'' using 1:15 with boxes lc rgb '#5cb85c' title '3 stars'\n";
    gp += "set output 'economy.png'\nset title 'Cash and medals over the campaign (after each level, mean of the runs)'\n"
          "set ylabel 'cash'\nset yrange [0:*]\nset y2label 'medals'\nset y2range [0:*]\nset y2tics\n"
          "plot 'levels.dat' using 1:11:xtic(2) with linespoints lw 2 pt 7 lc rgb '#5cb85c' title 'cash', "
          "'' using 1:12 axes x1y2 with linespoints lw 2 pt 5 lc rgb '#9b59b6' title 'medals'\n";
    gp += "unset y2tics\nunset y2label\n";
    gp += "set output 'guns.png'\nset title 'When each gun was bought (share of runs owning it as the level starts)'\n"
          "set ylabel 'share of runs'\nset yrange [0:1.05]\nplot ";
    for (std::size_t g = 0; g < result.guns.size(); ++g) {
        if (g > 0) gp += ", ";
        // Columns 1 and 2 of the data hold the position and the level name, so gun g is in column
        // g + 3. The first curve alone sets the level names on the axis, which the others share.
        gp += fmt::format("'guns.dat' using 1:{}{} with steps lw 2 title {}", g + 3, g == 0 ? ":xtic(2)" : "",
                          SimReport::GnuplotText(result.guns[g].title));
    }
    // A plot command needs at least one thing to draw, so without guns it draws the constant 0
    // under a title that says why.
    if (result.guns.empty()) gp += "0 title 'no guns in the store'";
    gp += "\n";
    // Chapters are few and their names short, so the slanted level labels end here.
    gp += "set output 'chapters.png'\nset title 'Time per chapter (game minutes per run, all attempts)'\n"
          "set ylabel 'minutes'\nset yrange [0:*]\nset xtics norotate font ',10'\n"
          "plot 'chapters.dat' using 1:2:xtic(sprintf('chapter %d', $1)) with boxes lc rgb '#4a90d9' title 'minutes'\n";
    return gp;
}

// Where players die, per level: a data file of three blocks a level (the outline of its solids,
// the places the player was hit from, the places it fell), and a plot of each level a run
// reached.
std::string DeathsPlot(const LevelSummary& level) { return fmt::format("deaths-{}-{}.png", level.chapter, level.level); }

// Writes deaths.dat, appends the death maps to the script in gp and returns the picture names for
// Draw and Page. It has to come after Script's part, because it changes the terminal, the axes and
// the grid without setting them back.
std::vector<std::string> WriteDeaths(const SimResult& result, const SimMeta& meta, const SimOutputFolder& out,
                                     std::string& gp) {
    std::map<int, std::vector<GroundPoint>> hits;
    std::map<int, std::vector<GroundPoint>> deaths;
    for (const CampaignRun& run : result.runs) {
        for (const LevelAttempt& a : run.attempts) {
            // Hits and deaths are pooled over all runs and attempts under the campaign level, the
            // same key that the levels are looked up by further down.
            auto& mine = hits[a.campaignLevel];
            mine.insert(mine.end(), a.hitFrom.begin(), a.hitFrom.end());
            if (a.died) deaths[a.campaignLevel].push_back(a.death);
        }
    }
    // A block of no point still holds a line, so that the blocks keep their numbers.
    const auto block = [](const std::vector<GroundPoint>& points) {
        // Gnuplot takes two blank lines as the end of a numbered block, which is why the points
        // are followed by two line ends.
        std::string text;
        for (const GroundPoint& p : points) text += fmt::format("{:.2f} {:.2f}\n", p.x, p.z);
        return (text.empty() ? std::string("? ?\n") : text) + "\n\n";
    };
    std::string data = meta.Line() + "\n# per level three blocks, x z: its solids' outlines, where hits came from, deaths\n";
    std::vector<std::string> plots;
    // The ratio of -1 gives both axes the same scale, so solids keep their true shape. The y range
    // returns to automatic, since the chapter plot had pinned its lower end to 0.
    gp += "set size ratio -1\nset key outside top center horizontal\nunset xtics\nunset ytics\nunset grid\n"
          "set xtics norotate font ',8'\nset ytics font ',8'\nunset ylabel\nset yrange [*:*]\n"
          "set terminal pngcairo size 560,560 font 'DejaVu Sans,9'\n";
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        const LevelSummary& l = result.levels[i];
        std::string outline;
        // One blank line after each solid breaks the line there without ending the block;
        // otherwise gnuplot would join the last corner of one solid to the first of the next.
        for (const auto& solid : l.outline) {
            for (const GroundPoint& p : solid) outline += fmt::format("{:.2f} {:.2f}\n", p.x, p.z);
            outline += "\n";
        }
        data += (outline.empty() ? std::string("? ?\n") : outline) + "\n";
        data += block(hits[l.campaignLevel]) + block(deaths[l.campaignLevel]);
        // The skip comes after the data is written, because the block numbers below count every
        // level, also those without a picture.
        if (!l.Reached()) continue;
        plots.push_back(DeathsPlot(l));
        gp += fmt::format("set output '{}'\nset title {}\n", plots.back(),
                          SimReport::GnuplotText(fmt::format("{}-{} {}: {} deaths, {} hits taken (from above)", l.chapter,
                                                             l.level, l.title, deaths[l.campaignLevel].size(),
                                                             hits[l.campaignLevel].size())));
        // Blocks count from 0, three to a level, so the third level (i = 2) plots blocks 6, 7 and
        // 8. The hit colour starts with an alpha byte, which makes the dots half transparent, so
        // places with many hits look denser.
        gp += fmt::format("plot 'deaths.dat' index {0} using 1:2 with lines lc rgb '#555555' title 'solids', "
                          "'' index {1} using 1:2 with points pt 7 ps 0.35 lc rgb '#804a90d9' title 'hit from', "
                          "'' index {2} using 1:2 with points pt 2 ps 1.2 lw 2 lc rgb '#d9534f' title 'died'\n",
                          3 * i, 3 * i + 1, 3 * i + 2);
    }
    out.Write("deaths.dat", data);
    return plots;
}

// Here plots only tells whether there is anything to show. The names are built again with the same
// Reached test and DeathsPlot as in WriteDeaths, so the two must choose levels alike, or an image
// would point at no picture.
std::string Deaths(const SimResult& result, const std::vector<std::string>& plots) {
    if (plots.empty()) return "";
    std::string page = "<h2>Where players die</h2>\n<p>Each level a run reached, seen from above: its solids, the places "
                       "the player was hit from (blue) and where it fell (red).</p>\n<div>";
    for (const LevelSummary& l : result.levels) {
        if (!l.Reached()) continue;
        const std::string plot = DeathsPlot(l);
        page += fmt::format("<a href=\"{0}\"><img src=\"{0}\" alt=\"Deaths at level {1}-{2}\" style=\"width:32%\"></a>", plot,
                            l.chapter, l.level);
    }
    return page + "</div>\n";
}

// Lists what stands out in the campaign: spikes, slides, the first level no run reached and guns
// nobody could afford. When spikes and slides are both absent, or every gun was affordable, a
// plain line says so.
std::string Flags(const SimResult& result) {
    std::string page = "<h2>Flags</h2>\n<ul>\n";
    bool any = false;
    for (const int index : result.spikes) {
        // A spike is told against the level before it, so an index in spikes must be at least 1; 0
        // would read outside the levels.
        const LevelSummary& before = result.levels[static_cast<std::size_t>(index - 1)];
        const LevelSummary& level = result.levels[static_cast<std::size_t>(index)];
        page += fmt::format("<li class=\"flag\">Difficulty spike at level {} \"{}\": first-try win rate {}, down from {} "
                            "at level {} for the same runs (p = {:.4f}).</li>\n",
                            LevelName(level), SimReport::Html(level.title), RateCell(level.firstTryWins, level.reached),
                            RateCell(before.firstTryWins, before.reached), LevelName(before), level.dropP);
        any = true;
    }
    for (const SimSlide& slide : result.slides) {
        const LevelSummary& first = result.levels[static_cast<std::size_t>(slide.first)];
        const LevelSummary& last = result.levels[static_cast<std::size_t>(slide.last)];
        std::string rates;
        // Both ends of a slide belong to it: first 4 and last 6 list three rates.
        for (int i = slide.first; i <= slide.last; ++i) {
            if (!rates.empty()) rates += ", ";
            rates += fmt::format("{:.2f}", result.levels[static_cast<std::size_t>(i)].FirstTryWinRate());
        }
        page += fmt::format("<li class=\"flag\">Difficulty slide from level {} to {}: the first-try win rate falls at "
                            "every level ({}; p = {:.4f} for the trend).</li>\n",
                            LevelName(first), LevelName(last), rates, slide.p);
        any = true;
    }
    if (!any) {
        page += "<li>No spike or slide: no level's first-try win rate falls significantly from the level before, and "
                "none falls steadily over several levels.</li>\n";
    }
    // Names only the first level that was not reached and stops. The words about the later ones
    // rest on the levels being in the order they are played.
    for (const LevelSummary& level : result.levels) {
        if (level.Reached()) continue;
        page += fmt::format("<li class=\"flag\">No run reached level {} \"{}\" (and none after it).</li>\n",
                            LevelName(level), SimReport::Html(level.title));
        break;
    }
    bool unaffordable = false;
    for (const GunSummary& gun : result.guns) {
        if (gun.affordable > 0) continue;
        unaffordable = true;
        page += fmt::format("<li class=\"flag\">No run could afford the {} ({} {}).</li>\n", SimReport::Html(gun.title),
                            gun.price, gun.currency);
    }
    if (!unaffordable) page += "<li>Every gun was within some run's reach.</li>\n";
    return page + "</ul>\n";
}

std::string StarsTable(const SimResult& result) {
    // The counts are indexed by the number of stars, so 1 to 3 are read and index 0 is left alone.
    // Without a win each cell is a dash.
    const StarShares& s = result.stars;
    std::string page = "<h2>Stars at this skill</h2>\n<table><tr><th>wins</th><th>1 star</th><th>2 stars</th>"
                       "<th>3 stars</th></tr>\n";
    page += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n</table>\n", s.wins,
                        RateCell(s.counts[1], s.wins), RateCell(s.counts[2], s.wins), RateCell(s.counts[3], s.wins));
    return page;
}

// One row per level. Each rate gets its own divisor: runs that reached the level for the first
// try, attempts for the win rate, wins for three stars. Titles go through Html, while the cells
// from RateCell and MeanCell are markup already.
std::string LevelsTable(const SimResult& result) {
    std::string page =
        "<h2>Levels</h2>\n<p>Rates with their 95 % intervals (Wilson), means with theirs (Student's t); each with its "
        "count: first-try over the runs that reached the level, per attempt over its attempts, stars and time to win "
        "over its wins. A level no run reached shows no figure.</p>\n"
        "<table><tr><th>level</th><th>title</th><th>reached</th><th>first try</th><th>attempts</th>"
        "<th>win rate</th><th>attempts to win</th><th>seconds to win<br><small>median (10th&ndash;90th)</small></th>"
        "<th>stars</th><th>3 stars</th><th>lost: killed / time</th><th>drop p</th></tr>\n";
    for (const LevelSummary& l : result.levels) {
        const bool flagged = l.spike || l.slide;
        // The three times are stored as 10th percentile, median and 90th, but shown with the
        // median first, hence the index order 1, 0, 2.
        const std::string toWin = l.wins > 0 ? fmt::format("{:.0f} <small>({:.0f}&ndash;{:.0f})</small>", l.winSeconds[1],
                                                           l.winSeconds[0], l.winSeconds[2])
                                             : "&mdash;";
        // The last cell is a dash for the first level, which has none before it to drop from, and
        // for a level nobody reached. The first level is recognised by its address, so the loop
        // must go on taking the levels by reference; a copy would never match.
        page += fmt::format(
            "<tr{}><td>{}</td><td style=\"text-align:left\">{}</td><td>{} <small>({}%)</small></td><td>{}</td><td>{}</td>"
            "<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{} / {}</td><td>{}</td></tr>\n",
            flagged ? " class=\"spike\"" : "", LevelName(l), SimReport::Html(l.title), l.reached,
            l.runs > 0 ? Percent(static_cast<double>(l.reached) / l.runs) : "0", RateCell(l.firstTryWins, l.reached),
            l.attempts, RateCell(l.wins, l.attempts), MeanCell(l.attemptsToWin, 2), toWin, MeanCell(l.stars, 2),
            RateCell(l.starCounts[3], l.wins), l.killed, l.timedOut,
            &l != &result.levels.front() && l.Reached() ? fmt::format("{:.3f}", l.dropP) : "&mdash;");
    }
    return page + "</table>\n";
}

// Puts the page together in reading order: the setup, the flags, the plots, then the tables. A
// non-empty plotProblem adds a notice that the plots are missing and leaves the rest of the page
// as it is.
std::string Page(const SimResult& result, const SimMeta& meta, const SimOptions& options, const std::string& plotProblem,
                 const std::vector<std::string>& deathPlots) {
    const int runs = static_cast<int>(result.runs.size());
    std::string page = SimReport::PageHead(meta, "fpsgame campaign simulation");
    const CampaignOptions& c = options.campaign;
    // A single level takes precedence over a limit on the number of levels. With neither above 0,
    // the text speaks of the whole campaign.
    const std::string what = c.onlyChapter > 0 ? fmt::format("level {}-{} alone", c.onlyChapter, c.onlyLevel)
                             : c.levels > 0    ? fmt::format("the campaign's first {} levels", c.levels)
                                               : std::string("the campaign");
    page += fmt::format("<h1>Campaign simulation</h1>\n<p>{} runs of the bot at skill {} (seed {}) through {}, at most "
                        "{} attempts a level: {} finished ({}).</p>\n",
                        runs, c.skill, c.seed, what, c.maxAttempts, result.finished, RateCell(result.finished, runs));
    page += Flags(result);
    if (!plotProblem.empty()) page += "<p class=\"flag\">The plots are missing: " + SimReport::Html(plotProblem) + "</p>\n";
    // Captions pair with SimReport::kPlots by position, and the loop runs over kPlots. A plot
    // added there needs its caption here at the same place, or the loop reads past the end of this
    // array.
    const char* captions[] = {"Win rate per level", "Runs reaching each level", "Stars per level",
                              "Cash and medals over the campaign", "When each gun was bought", "Time per chapter"};
    for (std::size_t i = 0; i < std::size(SimReport::kPlots); ++i) {
        page += fmt::format("<h2>{}</h2>\n<img src=\"{}\" alt=\"{}\">\n", captions[i], SimReport::kPlots[i], captions[i]);
    }
    page += StarsTable(result);
    page += LevelsTable(result);
    page += Deaths(result, deathPlots);
    page += "<h2>Guns</h2>\n<table><tr><th>gun</th><th>price</th><th>runs that bought it</th>"
            "<th>runs that could afford it</th></tr>\n";
    for (const GunSummary& gun : result.guns) {
        page += fmt::format("<tr><td style=\"text-align:left\">{}</td><td>{} {}</td><td>{}</td><td>{}</td></tr>\n",
                            SimReport::Html(gun.title), gun.price, gun.currency, gun.bought, gun.affordable);
    }
    // The links are relative, so the CSV tables have to lie in the same folder as the page; Write
    // itself does not produce them. This piece also closes the body that PageHead opened.
    page += fmt::format("</table>\n<p>The tables: <a href=\"runs.csv\">runs.csv</a>, <a href=\"summary.csv\">summary.csv"
                        "</a>, <a href=\"ledger.csv\">ledger.csv</a>, <a href=\"purchases.csv\">purchases.csv</a>, "
                        "<a href=\"hits.csv\">hits.csv</a>.</p>\n<p class=\"aside\">Played in {:.1f} s on {} threads, "
                        "{:.3f} CPU seconds a run.</p>\n</body></html>\n",
                        result.wallSeconds, result.jobs, result.cpuSecondsPerRun);
    return page;
}

}  // namespace

// The rate is followed by its Wilson interval, which stays within 0 to 1 and has a width even when
// all trials succeed. Three of four gives 0.75 with about 0.30 to 0.95. Without trials the cell is
// a dash, which also avoids dividing by zero.
std::string SimReport::RateCell(int successes, int trials) {
    if (trials <= 0) return "&mdash;";
    const simstats::Interval w = simstats::Wilson(successes, trials);
    return fmt::format("{:.2f} <small>[{:.2f}, {:.2f}]</small>", static_cast<double>(successes) / trials, w.lo, w.hi);
}

// Each character is replaced on its own pass, so the ampersand of an entity just added is not
// escaped again. The single quote stays as it is, so an attribute holding this text must stand in
// double quotes.
std::string SimReport::Html(const std::string& text) {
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

// In a single-quoted gnuplot string a quote is written by doubling it, and backslashes stay
// literal: it's becomes 'it''s'. This differs from the shell's rule in ShellQuoted, so the two
// cannot stand in for each other.
std::string SimReport::GnuplotText(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// Opens the document and leaves the body open; the caller must end the page with the closing tags.
std::string SimReport::PageHead(const SimMeta& meta, const std::string& title) {
    // The meta line starts with the two-character comment mark of the data files, which is cut
    // here since the HTML comment has marks of its own.
    std::string head = "<!DOCTYPE html>\n<!-- " + meta.Line().substr(2) + " -->\n";
    head += "<html><head><meta charset=\"utf-8\"><title>" + Html(title) + "</title>\n"
            "<style>body{font-family:sans-serif;max-width:1100px;margin:2em auto;color:#222}"
            "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}"
            "small{color:#777}.spike{background:#fbdada}.flag{color:#b00;font-weight:bold}img{max-width:100%}"
            ".meta td{text-align:left}.aside{color:#777}</style></head><body>\n";
    head += "<table class=\"meta\">";
    for (const auto& [key, value] : meta.fields) head += "<tr><th>" + Html(key) + "</th><td>" + Html(value) + "</td></tr>";
    head += fmt::format("<tr><th>format</th><td>{}</td></tr></table>\n", SimMeta::kFormat);
    return head;
}

// These settings must open the script, since the plots after them rely on the missing-value mark
// and the styles. The caption is placed in screen coordinates as label 1 and so appears on each
// picture. It is set noenhanced so that characters such as an underscore print as they are.
std::string SimReport::PlotHead(const SimMeta& meta) {
    return fmt::format("set terminal pngcairo size {},{} font 'DejaVu Sans,10'\n", kPlotWidth, kPlotHeight) +
           "set datafile missing '?'\nset grid ytics\nset key outside top center horizontal\n"
           "set style fill solid 0.7 border -1\n"
           "set label 1 " + GnuplotText(meta.Caption()) +
           " at screen 0.005,0.015 left noenhanced font ',7' textcolor rgb '#888888'\n";
}

// There are two kinds of failure: a gnuplot that cannot be run is returned as text, so that the
// report can go on without plots, while one that ran and did not deliver throws. An empty result
// means that all the pictures exist.
std::string SimReport::Draw(const SimOutputFolder& out, const std::string& script, const std::vector<std::string>& plots) {
    out.Write("report.gp", script);
    // Changing into the staging folder first lets the script use bare file names for its data and
    // pictures. The log takes both output streams, so it can be searched for the reason of a
    // failure.
    const std::string command = "cd " + ShellQuoted(out.Staging().string()) + " && gnuplot report.gp > gnuplot.log 2>&1";
    const int status = std::system(command.c_str());
    // The order of the tests matters: the exit code may be read only once the status is known to
    // come from a normal exit.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) == kCommandNotFound) {
        return "gnuplot could not be run (is it installed? see " + (out.Out() / "gnuplot.log").string() + ")";
    }
    // Each picture whole, whatever gnuplot said: it may report nothing of one it could not write
    // to the end (a full disk). A picture missing, or gnuplot failing, leaves the report out of
    // place (the old one stays), with gnuplot's last word.
    bool missing = false;
    for (const std::string& plot : plots) {
        if (fs::exists(out.Staging() / plot)) {
            out.CheckWritten(plot, true);
        } else {
            missing = true;
        }
    }
    if (WEXITSTATUS(status) != 0 || missing) {
        std::ifstream log(out.Staging() / "gnuplot.log");
        std::string line;
        std::string last;
        while (std::getline(log, line)) {
            // Gnuplot points at a mistake with a line holding just a caret. Such lines and blank
            // ones are passed over, so what remains at the end is the last line with words in it.
            if (line.find_first_not_of(" \t^") != std::string::npos) last = line;
        }
        throw SimOutputFolder::WriteFailed(fmt::format("{}: gnuplot did not draw every plot: {}", out.Out().string(),
                                                       last.empty() ? "it said nothing" : last));
    }
    return "";
}

// Returns an empty string, or the reason why the plots are missing. If Draw throws, report.html is
// not written.
std::string SimReport::Write(const SimResult& result, const SimMeta& meta, const SimOptions& options,
                             const SimOutputFolder& out) {
    WriteData(result, meta, out);
    std::string script = Script(result, meta);
    // Adds its commands to the script, so it must run after Script has built it and before Draw
    // hands it to gnuplot.
    const std::vector<std::string> deaths = WriteDeaths(result, meta, out, script);
    std::vector<std::string> plots(std::begin(kPlots), std::end(kPlots));
    plots.insert(plots.end(), deaths.begin(), deaths.end());
    const std::string problem = Draw(out, script, plots);
    out.Write("report.html", Page(result, meta, options, problem, deaths));
    return problem;
}
