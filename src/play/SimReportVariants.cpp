// The pages of a comparison and of a sweep (SimReport::WriteCompare, WriteSweep).
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "play/SimReport.h"

namespace {

// The result has no spaces, so it can stand unquoted as a single column of compare.dat.
std::string Name(int chapter, int level) { return fmt::format("{}-{}", chapter, level); }

// A setting as one column of a data file: in double quotes, none inside.
std::string DataText(std::string text) {
    // A double quote inside would end the column early, so it becomes a single one: the setting 5"
    // gun is written as "5' gun". Spaces are kept, since the outer quotes hold the text together.
    std::replace(text.begin(), text.end(), '"', '\'');
    return "\"" + text + "\"";
}

// "b - a = 0.12 [0.05, 0.19]".
std::string DifferenceCell(const CompareRow& row) {
    // No run reached the level on both sides, so there is no rate to subtract.
    if (row.Paired() == 0) return "&mdash;";
    const simstats::Interval d = row.Difference();
    // The plus in the format prints the sign of a gain too, so +0.12 and -0.12 can't be confused.
    return fmt::format("{:+.2f} <small>[{:+.2f}, {:+.2f}]</small>", row.RateB() - row.RateA(), d.lo, d.hi);
}

// What each variant's runs gave as a whole: the campaigns finished and the stars of the wins.
std::string VariantsTable(const SimPlan& plan) {
    // The finished column is a rate over the variant's runs, while the star columns are rates over
    // its wins. The index into counts is the number of stars. Wins with 0 stars have no column, so
    // the three shares can add up to less than 1.
    std::string page = "<h2>Each side</h2>\n<table><tr><th></th><th>skill</th><th>content</th><th>finished</th>"
                       "<th>wins</th><th>1 star</th><th>2 stars</th><th>3 stars</th></tr>\n";
    for (const SimVariant& v : plan.variants) {
        const StarShares& s = v.result.stars;
        page += fmt::format("<tr><th>{}</th><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
                            SimReport::Html(v.label), v.options.campaign.skill, v.content.substr(0, 8),
                            SimReport::RateCell(v.result.finished, static_cast<int>(v.result.runs.size())), s.wins,
                            SimReport::RateCell(s.counts[1], s.wins), SimReport::RateCell(s.counts[2], s.wins),
                            SimReport::RateCell(s.counts[3], s.wins));
    }
    return page + "</table>\n";
}

// Takes `tables` as ready markup and doesn't escape it, so callers pass links they built
// themselves. It closes body and html, so its text must be the last added to the page. The time is
// the sum of the variants' wall times.
std::string Closing(const SimPlan& plan, const std::string& tables) {
    double seconds = 0.0;
    for (const SimVariant& v : plan.variants) seconds += v.result.wallSeconds;
    return fmt::format("<p>The tables: {}.</p>\n<p class=\"aside\">Played in {:.1f} s.</p>\n</body></html>\n", tables, seconds);
}

}  // namespace

// The order matters: compare.dat is written first because the script plots from it, then Draw
// runs, then the page is built with what Draw returned. A gnuplot that can't be run still leaves a
// page that says why the plot is missing, but a WriteFailed from Draw leaves before report.html is
// written.
std::string SimReport::WriteCompare(const SimPlan& plan, const std::vector<CompareRow>& rows, const SimMeta& meta,
                                    const SimOutputFolder& out) {
    std::string data = meta.Line() + "\n# x name rate_a rate_b diff lo hi paired\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CompareRow& r = rows[i];
        // The row is kept with question marks for its figures, so the level keeps its place and
        // its name on the x axis, and RateA and RateB aren't asked for a rate over no runs.
        if (r.Paired() == 0) {
            data += fmt::format("{} {} ? ? ? ? ? 0\n", i + 1, Name(r.chapter, r.level));
            continue;
        }
        const simstats::Interval d = r.Difference();
        // The column order is what the script's `using` numbers count on: 1 x, 2 name, 3 and 4 the
        // rates, 5 the difference, 6 and 7 its bounds. Moving a column here means changing the
        // plot command too.
        data += fmt::format("{} {} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f} {}\n", i + 1, Name(r.chapter, r.level), r.RateA(),
                            r.RateB(), r.RateB() - r.RateA(), d.lo, d.hi, r.Paired());
    }
    out.Write("compare.dat", data);
    // Side a is the first variant and side b the second; at() throws when the plan holds fewer
    // than two.
    const SimVariant& a = plan.variants.at(0);
    const SimVariant& b = plan.variants.at(1);
    // A side is named by what varies between the two: its skill, or otherwise the first 8
    // characters of its content digest.
    const auto side = [&](const SimVariant& v) {
        return plan.varied == "skill" ? fmt::format("skill {}", v.options.campaign.skill)
                                      : fmt::format("content {}", v.content.substr(0, 8));
    };
    std::string gp = PlotHead(meta);
    gp += "set xtics rotate by -60 font ',8'\nset output 'compare.png'\n";
    gp += "set title " + GnuplotText(fmt::format("First-try win rate per level: {} (a) and {} (b), the same runs", side(a), side(b))) + "\n";
    // The rates use the left axis, with a little room above 1 so that points there aren't cut. The
    // difference of two rates lies between -1 and 1, hence the right axis, whose zero falls at mid
    // height, level with 0.525 on the left. Error bars above the dashed zero line mean that b is
    // easier.
    gp += "set ylabel 'win rate'\nset yrange [0:1.05]\nset y2label 'b - a, with its 95 % interval'\nset y2range [-1:1]\n"
          "set y2tics\nset boxwidth 0.6\n"
          "plot 'compare.dat' using 1:3:xtic(2) with linespoints lw 1.5 pt 7 ps 0.6 lc rgb '#4a90d9' title 'a', "
          "'' using 1:4 with linespoints lw 1.5 pt 5 ps 0.6 lc rgb '#f0ad4e' title 'b', "
          "'' using 1:5:6:7 axes x1y2 with yerrorbars pt 9 lc rgb '#d9534f' title 'b - a', "
          "0 axes x1y2 with lines dt 2 lc rgb '#888888' notitle\n";
    const std::string problem = Draw(out, gp, {"compare.png"});

    std::string page = PageHead(meta, "fpsgame simulation: a comparison");
    // The number of runs and the seed are read from side a alone, so the sentence relies on the
    // plan giving side b the same ones.
    page += fmt::format("<h1>Comparison</h1>\n<p>The same {} runs (seed {}) played on {} (a) and on {} (b); each level "
                        "compares the first try of the runs that reached it on both sides (McNemar's exact test for the "
                        "p-value, Newcombe's interval for the difference b - a, Holm's correction over the levels for "
                        "the flags).</p>\n",
                        a.result.runs.size(), a.options.campaign.seed, Html(side(a)), Html(side(b)));
    page += "<h2>Flags</h2>\n<ul>\n";
    bool any = false;
    for (const CompareRow& r : rows) {
        if (!r.Significant()) continue;
        any = true;
        // The item gives the difference b - a first, then side a's own rate over the paired runs.
        page += fmt::format("<li class=\"flag\">Level {} \"{}\" is {} on b: {} against {} (p = {:.2g}, {:.2g} "
                            "adjusted).</li>\n",
                            Name(r.chapter, r.level), Html(r.title), r.RateB() < r.RateA() ? "harder" : "easier",
                            DifferenceCell(r), RateCell(r.runs.both + r.runs.firstOnly, r.Paired()), r.p, r.adjusted);
    }
    if (!any) page += "<li>No level differs significantly between the two.</li>\n";
    page += "</ul>\n";
    if (!problem.empty()) page += "<p class=\"flag\">The plot is missing: " + Html(problem) + "</p>\n";
    page += "<img src=\"compare.png\" alt=\"First-try win rate per level on both sides\">\n";
    page += VariantsTable(plan);
    page += "<h2>Levels</h2>\n<table><tr><th>level</th><th>title</th><th>runs on both</th><th>a</th><th>b</th>"
            "<th>b - a</th><th>p</th><th>adjusted p</th></tr>\n";
    for (const CompareRow& r : rows) {
        // Both rates are over the paired runs, those that reached the level on both sides, so they
        // differ only by the runs that won on one side. With 80 paired, 40 winning on both, 12 on
        // a only and 4 on b only, a is 52/80 = 0.65, b is 44/80 = 0.55 and the difference is
        // -0.10.
        page += fmt::format("<tr{}><td>{}</td><td style=\"text-align:left\">{}</td><td>{}</td><td>{}</td><td>{}</td>"
                            "<td>{}</td><td>{}</td><td>{}</td></tr>\n",
                            r.Significant() ? " class=\"spike\"" : "", Name(r.chapter, r.level), Html(r.title), r.Paired(),
                            RateCell(r.runs.both + r.runs.firstOnly, r.Paired()),
                            RateCell(r.runs.both + r.runs.secondOnly, r.Paired()), DifferenceCell(r),
                            r.Paired() > 0 ? fmt::format("{:.3g}", r.p) : "&mdash;",
                            r.Paired() > 0 ? fmt::format("{:.3g}", r.adjusted) : "&mdash;");
    }
    page += "</table>\n";
    // The links are bare file names, so the tables have to lie in the same folder as the page.
    page += Closing(plan, "<a href=\"compare.csv\">compare.csv</a>, <a href=\"summary-a.csv\">summary-a.csv</a>, "
                          "<a href=\"summary-b.csv\">summary-b.csv</a>, <a href=\"runs-a.csv\">runs-a.csv</a>, "
                          "<a href=\"runs-b.csv\">runs-b.csv</a>");
    out.Write("report.html", page);
    return problem;
}

std::string SimReport::WriteSweep(const SimPlan& plan, const std::vector<SweepRow>& rows, const SimMeta& meta,
                                  const SimOutputFolder& out) {
    // One block of the data file per level, a line per setting: gnuplot draws a line each.
    std::map<std::pair<int, int>, std::vector<const SweepRow*>> levels;
    // The map sorts by chapter and level; this list keeps the order in which the levels first
    // appear in `rows`, and both the data file and the page follow it.
    std::vector<std::pair<int, int>> order;
    for (const SweepRow& row : rows) {
        auto& settings = levels[{row.chapter, row.level}];
        // An empty list means that this is the level's first row, so the level joins the order
        // once however many settings follow.
        if (settings.empty()) order.emplace_back(row.chapter, row.level);
        // The pointers refer to the caller's rows, which stay unchanged during the call.
        settings.push_back(&row);
    }
    std::string data = meta.Line() + "\n# per level, after its name: x setting first_try_win_rate lo hi reached\n";
    for (const auto& key : order) {
        // The name stands alone on the block's first line, where columnheader(1) in the plot
        // command picks it up as the line's title.
        data += fmt::format("\"{}\"\n", Name(key.first, key.second));
        const auto& settings = levels[key];
        // x is the setting's position within its level, not its value. The same setting lines up
        // across levels only if `rows` lists the settings in the same order for each.
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const SweepRow& r = *settings[i];
            // Guards the division below; the setting still keeps its place on the axis.
            if (r.reached == 0) {
                data += fmt::format("{} {} ? ? ? 0\n", i + 1, DataText(r.setting));
                continue;
            }
            const simstats::Interval w = simstats::Wilson(r.firstTryWins, r.reached);
            data += fmt::format("{} {} {:.4f} {:.4f} {:.4f} {}\n", i + 1, DataText(r.setting),
                                static_cast<double>(r.firstTryWins) / r.reached, w.lo, w.hi, r.reached);
        }
        // The last row already ended its line, so these make two blank lines, which gnuplot takes
        // as the end of one index and the start of the next.
        data += "\n\n";
    }
    out.Write("sweep.dat", data);
    std::string gp = PlotHead(meta);
    // This replaces whatever terminal the shared settings chose, and comes before the output is
    // named, as gnuplot asks.
    gp += "set terminal pngcairo size 960,560 font 'DejaVu Sans,10'\nset output 'sweep.png'\nset bmargin 5\n";
    gp += "set title " + GnuplotText("First-try win rate of each level against " + plan.varied) + "\n";
    // The open range i=0:* stops at the first index without data, so the script needn't know the
    // number of levels. Columns 4 and 5, the interval, are in the data file but aren't drawn. With
    // noenhanced, an underscore in a name isn't read as a subscript.
    gp += "set xlabel " + GnuplotText(plan.varied) + " noenhanced\nset ylabel 'first-try win rate'\nset yrange [0:1.05]\n"
          "set key outside right top vertical font ',7' noenhanced\n"
          "plot for [i=0:*] 'sweep.dat' index i using 1:3:xtic(2) with linespoints lw 1.2 pt 7 ps 0.5 title columnheader(1)\n";
    const std::string problem = Draw(out, gp, {"sweep.png"});

    std::string page = PageHead(meta, "fpsgame simulation: a sweep");
    // Needs at least one variant; the count of runs and the seed are the first one's.
    page += fmt::format("<h1>Sweep of {}</h1>\n<p>The same {} runs (seed {}) at each setting of {}; each level's "
                        "first-try win rate over the runs that reached it, with its 95 % interval and count.</p>\n",
                        Html(plan.varied), plan.variants.front().result.runs.size(),
                        plan.variants.front().options.campaign.seed, Html(plan.varied));
    if (!problem.empty()) page += "<p class=\"flag\">The plot is missing: " + Html(problem) + "</p>\n";
    page += "<img src=\"sweep.png\" alt=\"First-try win rate of each level against the setting\">\n";
    page += VariantsTable(plan);
    page += "<h2>Levels</h2>\n<table><tr><th>level</th>";
    // The headings come from the variants but the cells below come from `rows`, and nothing here
    // matches the two. Each level therefore needs one row per variant, in the variants' order, or
    // figures land under the wrong setting.
    for (const SimVariant& v : plan.variants) page += "<th>" + Html(v.label) + "</th>";
    page += "</tr>\n";
    for (const auto& key : order) {
        page += "<tr><td>" + Name(key.first, key.second) + "</td>";
        for (const SweepRow* r : levels[key]) {
            page += fmt::format("<td>{} <small>({})</small></td>", RateCell(r->firstTryWins, r->reached), r->reached);
        }
        page += "</tr>\n";
    }
    page += "</table>\n";
    std::string tables = "<a href=\"sweep.csv\">sweep.csv</a>";
    // The summaries are numbered from 1 in the variants' order: three variants link summary-1.csv
    // to summary-3.csv.
    for (std::size_t i = 0; i < plan.variants.size(); ++i) tables += fmt::format(", <a href=\"summary-{0}.csv\">summary-{0}.csv</a>", i + 1);
    page += Closing(plan, tables);
    out.Write("report.html", page);
    return problem;
}
