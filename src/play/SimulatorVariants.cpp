/*
 * Builds the variants of a comparison or a sweep from command-line text, plays them, and turns
 * their results into CSV text. A malformed request is refused by throwing SweepRefused. A plan
 * then holds one set of options per variant and, when a content value is swept, one scratch copy
 * of the content per setting, edited before the first run starts. Play fills in the results that
 * the level tables read and the digests that a comparison's Meta reads, so it comes before them.
 * CompareLevels pairs runs by their index, so both sides must have played the same seeds in the
 * same order.
 */
#include "play/SimulatorVariants.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <system_error>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/content/ReadJsonFile.h"
#include "platform/engine/FromChars.h"
#include "play/ContentDigest.h"
#include "play/SimulatorOutput.h"

namespace {

namespace fs = std::filesystem;

// A chapter's enemy tuning: its scene file's Enemy template.
constexpr const char* kEnemyTemplate = "/templates/Enemy/components/EnemyNpc";
constexpr const char* kEnemyPrefix = "enemy.";

// A number as a person writes it in decimal (no nan, inf or hexadecimal); none otherwise.
std::optional<double> FiniteDecimal(const std::string& text) {
    // The character filter keeps out words such as "nan" and "inf", which a number parser may
    // accept. It does not check the form: "1.5-2" passes here and is refused below, because the
    // number ends before the last character.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
    double value = 0.0;
    const char* last = text.data() + text.size();
    const auto read = platform::FromChars(text.data(), last, value);
    if (read.ec != std::errc() || read.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

// With no trials the cell stays empty instead of showing a rate of 0; 1 of 3 gives "0.333".
std::string Rate(int successes, int trials) {
    return trials > 0 ? fmt::format("{:.3f}", static_cast<double>(successes) / trials) : "";
}

// The chapter scene files of a content folder: those holding an Enemy template.
std::vector<fs::path> ChapterScenes(const fs::path& content) {
    std::vector<fs::path> scenes;
    for (const fs::directory_entry& entry : fs::directory_iterator(content / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::ordered_json scene = platform::ReadJsonFile(entry.path(), "a scene");
        if (scene.contains(nlohmann::ordered_json::json_pointer(kEnemyTemplate))) scenes.push_back(entry.path());
    }
    // A directory iterator gives its entries in no fixed order; sorting makes the scenes come in
    // the same order each time, and so also which one is refused first.
    std::sort(scenes.begin(), scenes.end());
    return scenes;
}

// Sets the value at `pointer` of the scene file to `setting`, as the value there is: a number
// for a number, and so on.
void SetInFile(const fs::path& file, const std::string& pointer, const std::string& setting, const std::string& shown) {
    // The whole file is read, changed in one place and written back; the ordered JSON type keeps
    // the other keys in the order they had.
    nlohmann::ordered_json scene = platform::ReadJsonFile(file, "a scene");
    const nlohmann::ordered_json::json_pointer at(pointer);
    // This test must come before the indexing below: operator[] on a changeable JSON object adds a
    // key that is missing, so a misspelt name would become a new field instead of being refused.
    if (!scene.contains(at)) throw SweepRefused(fmt::format("--sweep {}: {} has no value at {}", shown, file.string(), pointer));
    nlohmann::ordered_json value;
    try {
        value = nlohmann::ordered_json::parse(setting);
    } catch (const nlohmann::json::exception&) {
        throw SweepRefused(fmt::format("--sweep {}: '{}' is not a value (a number, true, false or \"text\")", shown, setting));
    }
    nlohmann::ordered_json& there = scene[at];
    // The library has separate types for signed, unsigned and floating numbers, so comparing types
    // alone would refuse 7.5 in place of 12. Two numbers of any sort match here; other values must
    // have the same type, such as true in place of false.
    const bool numbers = there.is_number() && value.is_number();
    if (!numbers && there.type() != value.type()) {
        throw SweepRefused(fmt::format("--sweep {}: {} holds {} at {}, not a value like '{}'", shown, file.string(),
                                       there.type_name(), pointer, setting));
    }
    there = value;
    std::ofstream out(file);
    out << scene.dump(1) << '\n';
    // Closing flushes what is still buffered, so a write that fails at the very end shows in the
    // stream's state only after this.
    out.close();
    if (!out) throw std::runtime_error(fmt::format("{}: the changed content could not be written", file.string()));
}

}  // namespace

// The forms are tried in order, and the kind is Skill unless a later branch changes it.
// "enemy.damage" gives the field "damage", while "enemy." with nothing after it fits no form and
// reaches the final throw.
SweepValue SweepValue::Parse(const std::string& text) {
    SweepValue value;
    value.text = text;
    if (text == "skill") return value;
    if (text.rfind(kEnemyPrefix, 0) == 0 && text.size() > std::string(kEnemyPrefix).size()) {
        value.kind = Kind::EnemyField;
        value.field = text.substr(std::string(kEnemyPrefix).size());
        return value;
    }
    const auto hash = text.find('#');
    // The first '#' splits the text, so "a.json#/x/y" gives the file "a.json" and the pointer
    // "/x/y". The file part must not be empty, and the pointer must start with '/', as a non-empty
    // JSON pointer does.
    if (hash != std::string::npos && hash > 0 && hash + 1 < text.size() && text[hash + 1] == '/') {
        value.kind = Kind::Pointer;
        value.file = text.substr(0, hash);
        value.pointer = text.substr(hash + 1);
        // Joining an absolute path to the copy's folder would replace the folder, and the change
        // would be written elsewhere. Normalizing first folds inner steps: "scenes/../../x.json"
        // becomes "../x.json" and is refused, "scenes/../x.json" becomes "x.json" and is accepted.
        if (value.file.is_absolute() || value.file.lexically_normal().string().rfind("..", 0) == 0) {
            throw SweepRefused(fmt::format("--sweep {}: the file must be inside the content folder", text));
        }
        return value;
    }
    throw SweepRefused(fmt::format("--sweep {}: not a value to vary: give skill, enemy.FIELD (enemy.damage) or "
                                   "FILE#POINTER (scenes/Chapter1.json#/templates/Enemy/components/EnemyNpc/damage)",
                                   text));
}

// Splits at the first '=', then at each comma: "skill=0.2,0.5,0.8" gives the value "skill" and
// three settings, kept as text. They serve later as the variants' labels.
SweepOptions SweepOptions::Parse(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        throw SweepRefused(fmt::format("--sweep {}: give the value and its settings, PATH=V1,V2,...", text));
    }
    SweepOptions sweep;
    sweep.value = SweepValue::Parse(text.substr(0, equals));
    std::string settings = text.substr(equals + 1);
    std::size_t start = 0;
    // The test is <= so that an empty last setting is seen: for "0.2," the start moves to 4, the
    // length of the text, and one more pass finds the empty piece and refuses it. With < the
    // trailing comma would go unnoticed.
    while (start <= settings.size()) {
        const auto comma = settings.find(',', start);
        const std::string one = settings.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (one.empty()) throw SweepRefused(fmt::format("--sweep {}: an empty setting", text));
        sweep.settings.push_back(one);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (sweep.settings.size() < 2) throw SweepRefused(fmt::format("--sweep {}: a sweep needs two settings or more", text));
    for (const std::string& setting : sweep.settings) {
        // What a pointer's setting may be depends on the value it replaces, which is known only
        // once the file is read, so SetInFile checks it.
        if (sweep.value.kind == SweepValue::Kind::Pointer) continue;
        const std::optional<double> number = FiniteDecimal(setting);
        if (!number) throw SweepRefused(fmt::format("--sweep {}: '{}' is not a finite decimal number", text, setting));
        if (sweep.value.kind == SweepValue::Kind::Skill && (*number < 0.0 || *number > 1.0)) {
            throw SweepRefused(fmt::format("--sweep {}: the skill {} is not within 0 to 1", text, setting));
        }
    }
    return sweep;
}

ContentCopy::ContentCopy(const fs::path& from) {
    static std::atomic<int> made{0};
    // The process id keeps the folders of processes running side by side apart, and the counter
    // those of one process.
    path_ = fs::temp_directory_path() / fmt::format("fpsgame-sim-content-{}-{}", ::getpid(), ++made);
    std::error_code error;
    // A folder left by an earlier process with the same id would make the copy fail, since
    // existing files are not overwritten without an option that says so.
    fs::remove_all(path_, error);
    fs::copy(from, path_, fs::copy_options::recursive, error);
    if (error) {
        fs::remove_all(path_, error);
        throw std::runtime_error(fmt::format("{}: the content could not be copied to vary it: {}", from.string(),
                                             error.message()));
    }
}

// The overload with an error code is used because an exception must not leave a destructor; a
// folder that cannot be removed stays behind.
ContentCopy::~ContentCopy() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// Changes files in the copy, not the object, and is therefore const. A pointer touches one file,
// an enemy field touches every chapter scene, and the skill touches nothing because it lives in
// the options.
void ContentCopy::Set(const SweepValue& value, const std::string& setting) const {
    if (value.kind == SweepValue::Kind::Pointer) {
        const fs::path file = path_ / value.file;
        if (!fs::is_regular_file(file)) throw SweepRefused(fmt::format("--sweep {}: the content has no file {}", value.text, value.file.string()));
        SetInFile(file, value.pointer, setting, value.text);
        return;
    }
    if (value.kind != SweepValue::Kind::EnemyField) return;
    const std::vector<fs::path> scenes = ChapterScenes(path_);
    if (scenes.empty()) throw SweepRefused(fmt::format("--sweep {}: the content has no chapter with an Enemy template", value.text));
    for (const fs::path& scene : scenes) {
        std::string pointer = std::string(kEnemyTemplate) + "/";
        platform::AppendJsonPointerToken(pointer, value.field);
        const nlohmann::ordered_json read = platform::ReadJsonFile(scene, "a scene");
        // SetInFile would refuse a missing field too; it is tested here first so that the message
        // can list the fields the template does set.
        if (!read.contains(nlohmann::ordered_json::json_pointer(pointer))) {
            std::string fields;
            for (const auto& [key, ignored] : read[nlohmann::ordered_json::json_pointer(kEnemyTemplate)].items()) {
                fields += (fields.empty() ? "" : ", ") + key;
            }
            throw SweepRefused(fmt::format("--sweep {}: the Enemy template of {} sets no {} (it sets {})", value.text,
                                           scene.filename().string(), value.field, fields));
        }
        SetInFile(scene, pointer, setting, value.text);
    }
}

SimPlan SimPlan::Compare(const SimOptions& base, const std::string& a, const std::string& b) {
    SimPlan plan;
    plan.kind = Kind::Compare;
    // Gives no value for a folder and the number for a skill. The folder test comes first, so an
    // existing folder named "0.5" is taken as content.
    const auto kind = [&](const std::string& text) -> std::optional<double> {
        if (fs::is_directory(text)) return std::nullopt;
        const std::optional<double> skill = FiniteDecimal(text);
        if (!skill || *skill < 0.0 || *skill > 1.0) {
            throw SweepRefused(fmt::format("--compare {} {}: '{}' is neither a content folder nor a skill from 0 to 1", a,
                                           b, text));
        }
        return skill;
    };
    const std::optional<double> skillA = kind(a);
    const std::optional<double> skillB = kind(b);
    // From here on, either both skills are set or neither is, so looking at one of them is enough
    // to know what varies.
    if (skillA.has_value() != skillB.has_value()) {
        throw SweepRefused(fmt::format("--compare {} {}: compare two content folders or two skills, not one of each", a, b));
    }
    plan.varied = skillA ? "skill" : "content";
    for (const auto& [label, text, skill] : {std::tuple("a", a, skillA), std::tuple("b", b, skillB)}) {
        SimVariant variant;
        variant.label = label;
        variant.options = base;
        if (skill) {
            variant.options.campaign.skill = *skill;
        } else {
            variant.options.campaign.contentDir = text;
        }
        plan.variants.push_back(std::move(variant));
    }
    return plan;
}

SimPlan SimPlan::Sweep(const SimOptions& base, const SweepOptions& sweep) {
    SimPlan plan;
    plan.kind = Kind::Sweep;
    plan.varied = sweep.value.text;
    // Taken from the source folder, because each changed copy gets a digest of its own; Meta
    // reports this one for the whole sweep.
    plan.baseContent = ContentDigest(base.campaign.contentDir);
    for (const std::string& setting : sweep.settings) {
        SimVariant variant;
        variant.label = setting;
        variant.options = base;
        if (sweep.value.kind == SweepValue::Kind::Skill) {
            // Dereferenced without a test: this relies on SweepOptions::Parse having accepted the
            // setting as a number.
            variant.options.campaign.skill = *FiniteDecimal(setting);
        } else {
            // The plan owns the copies because the variants hold only their paths, and a folder is
            // deleted with its object. The plan must therefore live until Play is done. A
            // ContentCopy can be neither copied nor moved, hence the pointers.
            plan.copies.push_back(std::make_unique<ContentCopy>(base.campaign.contentDir));
            plan.copies.back()->Set(sweep.value, setting);
            variant.options.campaign.contentDir = plan.copies.back()->Path();
        }
        plan.variants.push_back(std::move(variant));
    }
    return plan;
}

void SimPlan::Play() {
    for (SimVariant& variant : variants) {
        // Each variant's content has a navigation of its own.
        variant.options.campaign.navigation.reset();
        // Taken after the setting was written, so it describes the content this variant really
        // plays on.
        variant.content = ContentDigest(variant.options.campaign.contentDir);
        variant.result = Simulate(variant.options);
    }
}

// Puts what was varied first, then the fields the variants share, taken from the first variant.
// Sweeping the skill over 0.2 and 0.5 gives "sweep" as "skill" and "values" as "0.2|0.5".
SimMeta SimPlan::Meta() const {
    SimMeta meta;
    if (variants.empty()) return meta;
    const SimOptions& first = variants.front().options;
    const SimMeta base = SimMeta::Of(first, kind == Kind::Sweep ? baseContent : variants.front().content);
    if (kind == Kind::Compare) {
        meta.fields.emplace_back("compare", varied);
        for (const SimVariant& v : variants) {
            meta.fields.emplace_back("skill_" + v.label, fmt::format("{}", v.options.campaign.skill));
            meta.fields.emplace_back("content_" + v.label, v.content);
        }
    } else {
        meta.fields.emplace_back("sweep", varied);
        std::string settings;
        for (const SimVariant& v : variants) settings += (settings.empty() ? "" : "|") + v.label;
        meta.fields.emplace_back("values", settings);
    }
    for (const auto& [key, value] : base.fields) {
        // Fields that vary are left out, since one variant's value would seem to hold for all. A
        // content sweep keeps "content", which then holds the digest of the source folder.
        const bool varies = kind == Kind::Compare ? key == "skill" || key == "content" : key == "skill" && varied == "skill";
        if (!varies) meta.fields.emplace_back(key, value);
    }
    return meta;
}

double CompareRow::RateA() const {
    return Paired() > 0 ? static_cast<double>(runs.both + runs.firstOnly) / Paired() : 0.0;
}

double CompareRow::RateB() const {
    return Paired() > 0 ? static_cast<double>(runs.both + runs.secondOnly) / Paired() : 0.0;
}

namespace {
// Each run's first try at each level: 1 won, 0 lost; levels it never reached are missing.
std::vector<std::map<std::pair<int, int>, bool>> FirstTries(const SimResult& result) {
    std::vector<std::map<std::pair<int, int>, bool>> tries;
    for (const CampaignRun& run : result.runs) {
        std::map<std::pair<int, int>, bool> mine;
        for (const LevelAttempt& a : run.attempts) {
            if (a.attempt == 1) mine[{a.chapter, a.level}] = a.won;
        }
        // Added even when the run has no tries, so that index r stays run r and the two sides can
        // be paired by index.
        tries.push_back(std::move(mine));
    }
    return tries;
}
}  // namespace

std::vector<CompareRow> CompareLevels(const SimResult& a, const SimResult& b) {
    std::vector<CompareRow> rows;
    // The levels of both, in a's order, then any only b has.
    for (const SimResult* side : {&a, &b}) {
        for (const LevelSummary& level : side->levels) {
            const bool known = std::any_of(rows.begin(), rows.end(), [&](const CompareRow& r) {
                return r.chapter == level.chapter && r.level == level.level;
            });
            if (!known) rows.push_back({level.chapter, level.level, level.title, {}, 1.0, 1.0});
        }
    }
    const auto triesA = FirstTries(a);
    const auto triesB = FirstTries(b);
    const std::size_t runs = std::min(triesA.size(), triesB.size());
    std::vector<double> p;
    for (CompareRow& row : rows) {
        for (std::size_t r = 0; r < runs; ++r) {
            const auto inA = triesA[r].find({row.chapter, row.level});
            const auto inB = triesB[r].find({row.chapter, row.level});
            // A run counts only if it reached the level on both sides; with one outcome missing
            // there is no pair to compare.
            if (inA != triesA[r].end() && inB != triesB[r].end()) row.runs.Add(inA->second, inB->second);
        }
        // If a alone won 1 run and b alone won 5, p is 2 * (1 + 6) / 64 = 0.219, however many runs
        // ended alike.
        row.p = simstats::McNemarExact(row.runs);
        p.push_back(row.p);
    }
    // Holm's method needs every p-value at once, hence the second pass; p[i] belongs to rows[i].
    // For 0.01, 0.04 and 0.03 the adjusted values are 0.03, 0.06 and 0.06.
    const simstats::Holm holm = simstats::HolmStepDown(p);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].adjusted = holm.adjusted[i];
    return rows;
}

std::string CompareTable(const std::vector<CompareRow>& rows, const SimMeta& meta) {
    std::string table = meta.Line() + "\nchapter,level,win_rate_a,win_rate_b,diff,diff_lo,diff_hi,p_value,runs,p_adjusted\n";
    for (const CompareRow& row : rows) {
        // PairedDifference needs at least one run, so a level without pairs gets empty cells, with
        // 0 under runs, and keeps the column count.
        if (row.Paired() == 0) {
            table += fmt::format("{},{},,,,,,,0,\n", row.chapter, row.level);
            continue;
        }
        const simstats::Interval d = row.Difference();
        // The difference is rounded from the exact rates: 1/3 and 2/3 print as 0.333 and 0.667
        // with a difference of 0.333, not 0.334.
        table += fmt::format("{},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.4g},{},{:.4g}\n", row.chapter, row.level,
                             row.RateA(), row.RateB(), row.RateB() - row.RateA(), d.lo, d.hi, row.p, row.Paired(),
                             row.adjusted);
    }
    return table;
}

// Rows come setting by setting, each with its own count of runs that reached the level, so the
// rates of two settings may rest on different runs.
std::vector<SweepRow> SweepLevels(const std::vector<SimVariant>& variants) {
    std::vector<SweepRow> rows;
    for (const SimVariant& variant : variants) {
        for (const LevelSummary& level : variant.result.levels) {
            rows.push_back({variant.label, level.chapter, level.level, level.reached, level.firstTryWins});
        }
    }
    return rows;
}

std::string SweepTable(const std::vector<SweepRow>& rows, const SimMeta& meta) {
    std::string table = meta.Line() + "\nvalue,chapter,level,reached,first_try_wins,win_rate,win_rate_lo,win_rate_hi\n";
    for (const SweepRow& row : rows) {
        // The lone comma stands for two empty cells, low and high, as Wilson needs at least one
        // trial. For 0 wins in 10 the text is "0.000,0.278".
        std::string interval = ",";
        if (row.reached > 0) {
            const simstats::Interval w = simstats::Wilson(row.firstTryWins, row.reached);
            interval = fmt::format("{:.3f},{:.3f}", w.lo, w.hi);
        }
        table += fmt::format("{},{},{},{},{},{},{}\n", CsvText(row.setting), row.chapter, row.level, row.reached,
                             row.firstTryWins, Rate(row.firstTryWins, row.reached), interval);
    }
    return table;
}
