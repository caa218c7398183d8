// libFuzzer target: any bytes as JSON, read by ParseJsonText (simdjson, and nlohmann's parser
// for what simdjson refuses) and by nlohmann's parser alone. The two must agree on every text:
// the same document to the type of each number, or the same message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/content/ReadJsonFile.h"
#include "support/JsonOutcome.h"

namespace {

using testsupport::JsonOutcome;
using testsupport::OutcomeOf;

bool Agree(const JsonOutcome& a, const JsonOutcome& b) {
    if (a.index() != b.index()) return false;
    if (a.index() == 1) return std::get<1>(a) == std::get<1>(b);
    return testsupport::SameJson(std::get<0>(a), std::get<0>(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const JsonOutcome both = OutcomeOf([&] { return platform::ParseJsonText(text, "F.json"); });
    const JsonOutcome library = OutcomeOf([&] { return platform::detail::ParseJsonWithLibrary(text, "F.json"); });
    if (!Agree(both, library)) {
        std::fprintf(stderr, "simdjson's reading and nlohmann's disagree\n");
        std::abort();
    }
    return 0;
}
