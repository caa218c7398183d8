/*
 * Turns the command line of `sim` into a run of simulated campaigns and a report folder.
 * AddSimCommand binds each option to a field of one SimCommandOptions and attaches the validators,
 * so RunSim can rely on the forms and ranges they let through. RunSim fills in the content folder
 * and the chosen level, opens the output folder, and then either simulates once or hands over to
 * RunVariants for a comparison or a sweep. Both paths write their tables and page into the same
 * SimOutputFolder and commit it last, so an exception before that point skips the commit. Finished
 * turns a problem left by the page into the exit code.
 */
#include "app/SimCommand.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string_view>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "platform/engine/FromChars.h"
#include "play/ContentDigest.h"
#include "play/SimReport.h"
#include "play/SimulatorOutput.h"
#include "play/SimulatorVariants.h"

namespace {

// The largest counts the options take: far past any real simulation, short of overflowing
// anything they size.
constexpr int kMostRuns = 1'000'000;
constexpr int kMostJobs = 1024;
constexpr int kMostAttempts = 1000;
constexpr int kMostLevels = 100'000;

// Empty text is refused, which is what makes LevelName turn down "-9" and "3-". Comparing with '0'
// and '9' directly keeps the answer independent of the locale.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

// The validator is built on the first call and lives until the program ends, so the returned
// reference stays valid. An empty string from the lambda means the text is accepted; anything else
// is the error shown.
const CLI::Validator& WholeNumber() {
    static const CLI::Validator validator(
        [](std::string& text) {
            if (!AllDigits(text)) return "'" + text + "' is not a whole number written in decimal digits";
            // The command line's own reading of a 64-bit number stops at the largest one
            // without a word: a number past it is refused here.
            std::uint64_t value = 0;
            const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
            // The end pointer needs no check, since AllDigits has already shown that every
            // character is a digit; only overflow can fail. 18446744073709551615 passes,
            // 18446744073709551616 is refused.
            return read.ec == std::errc() ? std::string() : "'" + text + "' is past the largest whole number taken";
        },
        "WHOLE");
    return validator;
}

const CLI::Validator& LevelName() {
    static const CLI::Validator validator(
        [](std::string& text) {
            const auto dash = text.find('-');
            // The split is at the first dash, so "3-9-1" leaves "9-1" as the level and fails on
            // its second dash.
            const bool form = dash != std::string::npos && AllDigits(text.substr(0, dash)) && AllDigits(text.substr(dash + 1));
            return form ? std::string() : "'" + text + "' is not a level: write chapter-level, such as 3-9";
        },
        "C-L");
    return validator;
}

const CLI::Validator& FiniteNumber() {
    static const CLI::Validator validator(
        [](std::string& text) {
            // Only the characters of a decimal: no nan, inf, or hexadecimal's x and p.
            bool decimal = !text.empty();
            for (const char c : text) {
                decimal = decimal && ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-');
            }
            double value = 0.0;
            const char* last = text.data() + text.size();
            const auto read = decimal ? platform::FromChars(text.data(), last, value) : std::from_chars_result{};
            // The pointer comparison refuses text that only begins as a number: "1.5-2" has
            // allowed characters alone, but reading stops after "1.5".
            if (!decimal || read.ec != std::errc() || read.ptr != last || !std::isfinite(value)) {
                return "'" + text + "' is not a finite decimal number";
            }
            return std::string();
        },
        "NUMBER");
    return validator;
}

// The options are bound by reference, so `options` must outlive the parse. Where an option has two
// checks they run in the order added: the form is settled by WholeNumber or FiniteNumber before
// CLI::Range converts the text and compares it.
CLI::App* AddSimCommand(CLI::App& cli, SimCommandOptions& options) {
    SimOptions& sim = options.sim;
    CLI::App* command = cli.add_subcommand("sim", "play campaigns with the bot and write a designer's report");
    command->add_option("--runs", sim.runs, "campaigns to play")
        ->required()
        ->check(WholeNumber())
        ->check(CLI::Range(1, kMostRuns));
    auto* skill = command->add_option("--skill", sim.campaign.skill, "the bot's skill, 0 up to 1")
                      ->check(FiniteNumber())
                      ->check(CLI::Range(0.0, 1.0));
    command->add_option("--seed", sim.campaign.seed, "seed of the runs (1)")->check(WholeNumber());
    command->add_option("--jobs", sim.jobs, "threads, each playing runs on an engine of its own (1)")
        ->check(WholeNumber())
        ->check(CLI::Range(1, kMostJobs));
    command->add_option("--content", options.content, "content folder (build list, scenes, config)")
        ->check(CLI::ExistingDirectory);
    command->add_option("--out", options.out, "folder for the report: its tables, plots and report.html")->required();
    command->add_option("--max-attempts", sim.campaign.maxAttempts, "tries at one level before a run gives up (5)")
        ->check(WholeNumber())
        ->check(CLI::Range(1, kMostAttempts));
    auto* levels = command->add_option("--levels", sim.campaign.levels, "play only the campaign's first N levels (all)")
                       ->check(WholeNumber())
                       ->check(CLI::Range(0, kMostLevels));
    command->add_option("--level", options.level, "play level C-L alone (chapter C, level L), from a fresh profile each run")
        ->check(LevelName())
        ->excludes(levels);
    auto* compare = command->add_option("--compare", options.compare,
                                        "play the same runs on two content folders, or at two skills, and compare them")
                        ->expected(2);
    // Kept as typed here; SweepOptions::Parse reads it in RunVariants, within RunSim's try block.
    auto* sweep = command->add_option("--sweep", options.sweep,
                                      "play the same runs at each setting of one value: skill, enemy.FIELD or "
                                      "FILE#POINTER, =V1,V2,...");
    compare->excludes(sweep);
    auto* record = command->add_option("--record-run", sim.recordRun, "record run N as run-N.jsonl in the report, for fpsgame replay")
                       ->check(WholeNumber())
                       ->check(CLI::Range(1, kMostRuns));
    record->excludes(compare);
    record->excludes(sweep);
    // Rules that join several options wait for this callback, which runs once the values are
    // parsed. What it throws is a CLI parse error, so it surfaces as a refused command line before
    // anything is played.
    command->callback([&options, skill] {
        const SimOptions& sim = options.sim;
        // The range check knows only the fixed maximum, not --runs: with --runs 10, --record-run
        // 11 passes it and is refused here.
        if (sim.recordRun > sim.runs) {
            throw CLI::ValidationError("--record-run", fmt::format("{} is past the last run ({})", sim.recordRun, sim.runs));
        }
        // The skill is given, unless the comparison or the sweep is of skills.
        const bool skills = (options.compare.size() == 2 && !std::filesystem::is_directory(options.compare[0]) &&
                             !std::filesystem::is_directory(options.compare[1])) ||
                            options.sweep.rfind("skill=", 0) == 0;
        // `--compare 0.3 0.7` names no folders, so it counts as two skills and --skill may be left
        // out. If even one of the two is an existing folder, --skill is required.
        if (skill->count() == 0 && !skills) throw CLI::RequiredError("--skill");
    });
    return command;
}

namespace {

// Called after the commit, so the report is already in place when a problem gives the nonzero exit
// code.
int Finished(const std::string& problem) {
    if (problem.empty()) return 0;
    std::cerr << "fpsgame: " << problem << '\n';
    return kProgressLostExit;
}

// A comparison or a sweep: each variant played, then the tables and the page.
int RunVariants(const SimCommandOptions& options, SimOutputFolder& out) {
    SimOptions sim = options.sim;
    sim.recordRun = 0;
    // Exactly one of the two is set on this path: RunSim comes here only when either is, and the
    // command line refuses both together.
    SimPlan plan = options.compare.empty() ? SimPlan::Sweep(sim, SweepOptions::Parse(options.sweep))
                                           : SimPlan::Compare(sim, options.compare[0], options.compare[1]);
    plan.Play();
    const SimMeta meta = plan.Meta();
    std::string problem;
    for (std::size_t i = 0; i < plan.variants.size(); ++i) {
        const SimVariant& v = plan.variants[i];
        // Each variant's tables describe that variant's own options and content, while `meta`
        // describes the plan as a whole and goes with the joint table and page.
        SimMeta own = SimMeta::Of(v.options, v.content);
        if (plan.kind == SimPlan::Kind::Sweep) own.fields.insert(own.fields.begin(), {plan.varied, v.label});
        // A sweep's files are numbered from 1 in the order of its variants, summary-1.csv first; a
        // comparison's carry the variant's label.
        const std::string name = plan.kind == SimPlan::Kind::Compare ? v.label : std::to_string(i + 1);
        out.Write("summary-" + name + ".csv", SummaryTable(v.result, own));
        if (plan.kind == SimPlan::Kind::Compare) out.Write("runs-" + name + ".csv", RunsTable(v.result, own));
    }
    if (plan.kind == SimPlan::Kind::Compare) {
        const std::vector<CompareRow> rows = CompareLevels(plan.variants[0].result, plan.variants[1].result);
        out.Write("compare.csv", CompareTable(rows, meta));
        problem = SimReport::WriteCompare(plan, rows, meta, out);
        int differ = 0;
        for (const CompareRow& row : rows) differ += row.Significant() ? 1 : 0;
        out.Commit();
        std::cerr << fmt::format("{} runs on each side; {} of {} levels differ significantly; report: {}\n", sim.runs,
                                 differ, rows.size(), (out.Out() / "report.html").string());
    } else {
        const std::vector<SweepRow> rows = SweepLevels(plan.variants);
        out.Write("sweep.csv", SweepTable(rows, meta));
        problem = SimReport::WriteSweep(plan, rows, meta, out);
        out.Commit();
        std::cerr << fmt::format("{} runs at each of {} settings of {}; report: {}\n", sim.runs, plan.variants.size(),
                                 plan.varied, (out.Out() / "report.html").string());
    }
    return Finished(problem);
}

}  // namespace

// Takes the options by value because it completes them before playing. Exceptions other than the
// three caught below pass on to the caller, where Guarded ends the program with its own exit code.
int RunSim(SimCommandOptions options) {
    SimOptions& sim = options.sim;
    sim.campaign.contentDir = ContentDir(options.content);
    sim.progress = &std::cerr;
    if (!options.level.empty()) {
        // LevelName has already checked the form, so the dash is there with digits on both sides:
        // "3-9" gives chapter 3, level 9.
        const auto dash = options.level.find('-');
        sim.campaign.onlyChapter = std::stoi(options.level.substr(0, dash));
        sim.campaign.onlyLevel = std::stoi(options.level.substr(dash + 1));
    }
    try {
        // Before any run: a report that cannot be written is said at once, not after the runs.
        SimOutputFolder out(options.out);
        // Set before the branch below, so that a recorded run is written to the staging folder
        // along with the rest of the report.
        sim.recordDir = out.Staging();
        if (!options.compare.empty() || !options.sweep.empty()) return RunVariants(options, out);
        const SimMeta meta = SimMeta::Of(sim, ContentDigest(sim.campaign.contentDir));
        const SimResult result = Simulate(sim);
        WriteTables(result, meta, out);
        const std::string problem = SimReport::Write(result, meta, sim, out);
        // Comes after the tables and the page, and also when `problem` is set: a page with a
        // problem is still delivered, and only the exit code tells.
        out.Commit();
        std::cerr << fmt::format("{} runs in {:.2f} s on {} jobs: {:.2f} campaigns a second, {:.3f} CPU seconds a run; "
                                 "{} spikes and {} slides flagged; report: {}\n",
                                 sim.runs, result.wallSeconds, result.jobs, sim.runs / result.wallSeconds,
                                 result.cpuSecondsPerRun, result.spikes.size(), result.slides.size(),
                                 (out.Out() / "report.html").string());
        return Finished(problem);
    } catch (const SimOutputFolder::Refused& refused) {
        std::cerr << "fpsgame: " << refused.what() << '\n';
        return kCommandLineExit;
    } catch (const SweepRefused& refused) {
        std::cerr << "fpsgame: " << refused.what() << '\n';
        return kCommandLineExit;
    } catch (const SimOutputFolder::WriteFailed& failed) {
        std::cerr << "fpsgame: the report could not be written: " << failed.what() << '\n';
        return kProgressLostExit;
    }
}
