/*
 * Converts recordings to and from text with one JSON object per line. The writing functions each
 * build a single line and leave storing it to the caller. Reading goes through the stream once:
 * the first non-blank line must be the header, and each later one becomes a step, input or digest
 * event. Problems with the content are raised as Refused with the source name and, once a line is
 * at hand, its number.
 */
#include "play/Recording.h"

#include <fstream>
#include <istream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The indent of -1 keeps the object on one line, which the line-based reader depends on. Bytes
// that aren't valid UTF-8 are replaced; the library's default would throw in the middle of a
// recording.
std::string Dump(const nlohmann::ordered_json& line) { return line.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string Recording::HeaderLine(const Recording& header) {
    nlohmann::ordered_json line;
    line["recording"] = kMagic;
    line["version"] = header.version;
    line["from"] = header.from;
    line["seed"] = header.seed;
    line["content"] = header.content;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& [key, value] : header.profile) {
        // Each row carries its type by name, for example ["key", "int", 3], so the reader restores
        // the same alternative instead of guessing it from how the number looks.
        if (const int* i = std::get_if<int>(&value)) {
            rows.push_back({key, "int", *i});
        } else {
            rows.push_back({key, "float", std::get<float>(value)});
        }
    }
    line["profile"] = rows;
    return Dump(line);
}

std::string Recording::StepLine(std::uint64_t frame, double seconds) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["step"] = seconds;
    return Dump(line);
}

std::string Recording::InputLine(std::uint64_t frame, const std::string& input) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["input"] = input;
    return Dump(line);
}

std::string Recording::DigestLine(std::uint64_t frame, const StateDigest& digest, bool end) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    // Written for the closing digest alone; the reader takes a missing mark as false.
    if (end) line["end"] = true;
    nlohmann::ordered_json parts = nlohmann::ordered_json::object();
    for (const auto& [name, value] : digest.parts) parts[name] = value;
    line["digest"] = parts;
    return Dump(line);
}

Recording Recording::Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw Refused(fmt::format("{}: cannot read the recording", path.string()));
    return Parse(in, path.string());
}

Recording Recording::Parse(std::istream& in, const std::string& name) {
    Recording recording;
    std::string text;
    int number = 0;
    // Captures the line number by reference, so each message gives the line being read at that
    // moment. It builds the exception and leaves the throwing to the caller.
    auto fail = [&](const std::string& why) -> Refused { return Refused(fmt::format("{}:{}: {}", name, number, why)); };
    bool header = false;
    while (std::getline(in, text)) {
        ++number;
        // Blank lines are skipped but have been counted already, so reported numbers match the
        // file as an editor shows it.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::ordered_json line;
        try {
            line = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::json::exception&) {
            throw fail("not a JSON object");
        }
        if (!line.is_object()) throw fail("not a JSON object");
        try {
            if (!header) {
                if (line.value("recording", std::string{}) != kMagic) throw fail("not an fpsgame recording");
                recording.version = line.at("version").get<int>();
                // Checked before the remaining header fields, so a newer format is named as the
                // reason rather than showing up as a missing or malformed field. Older versions
                // are let through.
                if (recording.version > kFormatVersion) {
                    throw fail(fmt::format("made in recording format {}, newer than this game reads (up to {})",
                                           recording.version, kFormatVersion));
                }
                recording.from = line.value("from", std::string{});
                recording.seed = line.at("seed").get<std::uint64_t>();
                recording.content = line.at("content").get<std::string>();
                for (const auto& row : line.at("profile")) {
                    const std::string type = row.at(1).get<std::string>();
                    if (type == "int") {
                        recording.profile.emplace_back(row.at(0).get<std::string>(), row.at(2).get<int>());
                    } else if (type == "float") {
                        recording.profile.emplace_back(row.at(0).get<std::string>(), row.at(2).get<float>());
                    } else {
                        throw fail("a profile row is neither int nor float");
                    }
                }
                header = true;
                continue;
            }
            Event event;
            event.frame = line.at("frame").get<std::uint64_t>();
            event.lineNumber = number;
            // Equal frames are fine, since several inputs can fall between two frames: 119, 120,
            // 120 is accepted, 120 followed by 119 is not.
            if (!recording.events.empty() && event.frame < recording.events.back().frame) {
                throw fail("frames go backwards");
            }
            // The first key found decides the kind, in the order step, input, digest; any other
            // keys on the line are ignored.
            if (line.contains("step")) {
                event.what = Step{line["step"].get<double>()};
            } else if (line.contains("input")) {
                event.what = Input{line["input"].get<std::string>()};
            } else if (line.contains("digest")) {
                Digest digest{};
                digest.end = line.value("end", false);
                // The ordered JSON type keeps the parts in the order they were written, so the
                // digest is rebuilt in its original sequence.
                for (const auto& [part, value] : line["digest"].items()) {
                    digest.state.parts.emplace_back(part, value.get<std::string>());
                }
                event.what = std::move(digest);
            } else {
                throw fail("a line with no step, input or digest");
            }
            recording.events.push_back(std::move(event));
        } catch (const nlohmann::json::exception& e) {
            throw fail(fmt::format("a malformed line ({})", e.what()));
        }
    }
    // Reached when the input had no lines or just blank ones. A header with no events after it is
    // a valid recording.
    if (!header) throw Refused(fmt::format("{}: an empty recording", name));
    return recording;
}
