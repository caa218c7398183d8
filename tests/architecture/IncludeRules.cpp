/*
 * Reads the architecture page's Markdown tables into rules and checks source files against them.
 * Parsing finds each table by its header words, splits its rows into cells and takes the
 * backquoted names; a malformed row throws, so a typing slip cannot quietly loosen the rules.
 * Checking places each file in a room, then goes through its text line by line and judges each
 * include by the room or the library it names. Folders are compared as text prefixes throughout,
 * which is why they must end in a slash.
 */
#include "IncludeRules.h"

#include <regex>
#include <stdexcept>

namespace architecture {

namespace {

// The texts between neighbouring bars, spaces kept: "| a | b |" gives " a " and " b ". Text after
// the last bar is dropped, so a row without its closing bar loses its last cell.
std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = line.find('|');
    while (start != std::string_view::npos) {
        const std::size_t end = line.find('|', start + 1);
        if (end == std::string_view::npos) break;
        cells.emplace_back(line.substr(start + 1, end - start - 1));
        start = end;
    }
    return cells;
}

// The `quoted` names of a cell.
std::vector<std::string> Quoted(const std::string& cell) {
    static const std::regex quoted("`([^`]+)`");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), quoted); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1].str());
    }
    return names;
}

// Changes ASCII letters alone, so the bytes of other characters pass through untouched.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The table whose header row's cells start with these words, as lines after its separator row.
struct TableLine {
    int number = 0;
    std::string text;
};

std::vector<TableLine> TableAfter(std::string_view page, const std::vector<std::string>& header) {
    std::vector<TableLine> lines;
    int number = 0;
    bool inTable = false;
    bool separatorSeen = false;
    std::size_t at = 0;
    while (at <= page.size()) {
        // The last line may have no newline, so a failed find falls back to the page's end; the
        // next start is then past it and the loop stops.
        const std::size_t end = std::min(page.find('\n', at), page.size());
        const std::string line(page.substr(at, end - at));
        at = end + 1;
        ++number;
        const bool row = StartsWith(line, "|");
        if (!inTable) {
            if (!row) continue;
            const std::vector<std::string> cells = Cells(line);
            if (cells.size() < header.size()) continue;
            bool match = true;
            for (std::size_t i = 0; i < header.size() && match; ++i) {
                // A prefix is enough, so "what it owns" matches "what".
                match = StartsWith(Lower(Trimmed(cells[i])), header[i]);
            }
            inTable = match;
            continue;
        }
        // The first line that does not begin with a bar ends the table, so a blank line inside it
        // would cut off the rows below.
        if (!row) break;
        if (!separatorSeen) {
            separatorSeen = true;
            continue;
        }
        lines.push_back({number, line});
    }
    return lines;
}

// The prefix test comes first and rules out an empty name, on which back() would be undefined.
bool IsFolder(const std::string& name) { return StartsWith(name, "src/") && name.back() == '/'; }

}  // namespace

IncludeRules ParseRules(std::string_view page) {
    IncludeRules rules;
    const auto roomLines = TableAfter(page, {"room", "what", "may include"});
    if (roomLines.empty()) throw std::runtime_error("no \"| room | what it owns | may include |\" table");
    for (const TableLine& line : roomLines) {
        const std::vector<std::string> cells = Cells(line.text);
        IncludeRules::Row row;
        // With another number of cells the row stays empty and is refused below.
        if (cells.size() == 3) {
            row.rooms = Quoted(cells[0]);
            row.mayInclude = Quoted(cells[2]);
        }
        // Rooms are required but the list of allowed folders may be empty, which is how a dash
        // reads.
        bool good = !row.rooms.empty();
        for (const std::string& name : row.rooms) good = good && IsFolder(name);
        for (const std::string& name : row.mayInclude) good = good && IsFolder(name);
        if (!good) {
            throw std::runtime_error("line " + std::to_string(line.number) +
                                     ": a room row is | `src/room/` ... | what it owns | `src/other/` ... or — |");
        }
        rules.rows.push_back(std::move(row));
    }
    // This table is optional: without it the loop does not run and outside headers go unchecked.
    for (const TableLine& line : TableAfter(page, {"headers", "only in"})) {
        const std::vector<std::string> cells = Cells(line.text);
        IncludeRules::Outside outside;
        if (cells.size() == 2) {
            for (const std::string& header : Quoted(cells[0])) {
                // "<SDL*>" has six characters and yields the three after the bracket, "SDL". "<*>"
                // is too short to pass, since its empty prefix would match all headers.
                if (header.size() > 3 && header.front() == '<' && header.substr(header.size() - 2) == "*>") {
                    outside.headerPrefixes.push_back(header.substr(1, header.size() - 3));
                }
            }
            outside.onlyIn = Quoted(cells[1]);
        }
        bool good = !outside.headerPrefixes.empty() && !outside.onlyIn.empty();
        for (const std::string& name : outside.onlyIn) good = good && IsFolder(name);
        if (!good) throw std::runtime_error("line " + std::to_string(line.number) + ": a row is | `<name*>` ... | `src/room/` ... |");
        rules.outside.push_back(std::move(outside));
    }
    return rules;
}

namespace {

struct RoomOf {
    std::string room;
    std::size_t row = 0;
    bool found = false;
};

// The longest matching folder wins: with both "src/platform/" and "src/platform/kit/" listed, a
// file in the kit belongs to the second. On a tie the earlier row is kept.
RoomOf Locate(const IncludeRules& rules, std::string_view path) {
    RoomOf best;
    for (std::size_t r = 0; r < rules.rows.size(); ++r) {
        for (const std::string& room : rules.rows[r].rooms) {
            if (StartsWith(path, room) && (!best.found || room.size() > best.room.size())) best = {room, r, true};
        }
    }
    return best;
}

std::string List(const std::vector<std::string>& names) {
    if (names.empty()) return "no other room";
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::vector<Violation> Check(const IncludeRules& rules, const std::vector<SourceFile>& files) {
    // Anchored at the line's start, so an include behind // does not match. The first group tells
    // quotes from angle brackets and the second holds the target.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> violations;
    for (const SourceFile& file : files) {
        const RoomOf from = Locate(rules, file.path);
        if (!from.found) {
            violations.push_back({file.path, 0, "is in no room of docs/ARCHITECTURE.md: add the room's row"});
            continue;
        }
        const IncludeRules::Row& row = rules.rows[from.row];
        int number = 0;
        std::size_t at = 0;
        while (at < file.text.size()) {
            const std::size_t end = std::min(file.text.find('\n', at), file.text.size());
            const std::string line = file.text.substr(at, end - at);
            at = end + 1;
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[2].str();
            if (match[1].str() == "<") {
                // Each row that lists the header must allow the file, so overlapping rows narrow
                // the permission. A header that no row lists is accepted.
                for (const IncludeRules::Outside& outside : rules.outside) {
                    bool listed = false;
                    for (const std::string& prefix : outside.headerPrefixes) listed = listed || StartsWith(target, prefix);
                    if (!listed) continue;
                    bool allowed = false;
                    for (const std::string& place : outside.onlyIn) allowed = allowed || StartsWith(file.path, place);
                    if (!allowed) {
                        violations.push_back({file.path, number, "includes <" + target + ">, which only " +
                                                                     List(outside.onlyIn) + " may include"});
                    }
                }
                continue;
            }
            if (target.find('/') == std::string::npos) continue;  // beside the file, in its own room
            const std::string resolved = "src/" + target;
            const RoomOf to = Locate(rules, resolved);
            if (!to.found) {
                violations.push_back({file.path, number, "includes \"" + target + "\", which is in no room"});
                continue;
            }
            // Covers the file's own room and the others of its row.
            if (to.row == from.row) continue;
            bool allowed = false;
            // The target's room is compared, not its full path: a permission for "src/platform/"
            // covers the room "src/platform/kit/", but one naming a mere subfolder of a room would
            // not match that room.
            for (const std::string& prefix : row.mayInclude) allowed = allowed || StartsWith(to.room, prefix);
            if (!allowed) {
                violations.push_back({file.path, number, "includes \"" + target + "\" of " + to.room + ": " + from.room +
                                                             " may include " + List(row.mayInclude)});
            }
        }
    }
    return violations;
}

}  // namespace architecture
