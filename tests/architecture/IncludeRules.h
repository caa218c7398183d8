#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace architecture {

// The rooms of the source tree and who may include whom, as docs/ARCHITECTURE.md's tables give
// them, and the check of a tree's includes against them.
struct IncludeRules {
    struct Row {
        std::vector<std::string> rooms;       // folders, "src/platform/kit/"
        std::vector<std::string> mayInclude;  // folders whose rooms (and their subfolders) it may include
    };
    struct Outside {
        std::vector<std::string> headerPrefixes;  // "SDL" for <SDL*>
        std::vector<std::string> onlyIn;          // folders
    };
    std::vector<Row> rows;
    std::vector<Outside> outside;
};

// The rules of the page's "| room | ... | may include |" and "| headers | only in |" tables.
// Throws std::runtime_error naming the line of a row it cannot read, or when the rooms table is
// missing.
[[nodiscard]] IncludeRules ParseRules(std::string_view page);

struct SourceFile {
    std::string path;  // from the repository's root: "src/combat/Arena.cpp"
    std::string text;
};

struct Violation {
    std::string path;
    int line = 0;
    std::string what;
    friend bool operator==(const Violation&, const Violation&) = default;
};

// Every include of the files that the rules do not allow: a quoted include "room/..." resolves
// under src/ to the room that holds it (the longest room folder it lies in); an angle include
// of a listed outside library must come from one of its folders. A file in no room is one
// violation too.
[[nodiscard]] std::vector<Violation> Check(const IncludeRules& rules, const std::vector<SourceFile>& files);

}  // namespace architecture
