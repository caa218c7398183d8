/*
 * Holds the templates of a scene file and checks how they refer to each other through "use".
 * CheckUses gathers the references of each template, confirms that every target exists, then
 * searches them for cycles. CountObjects follows the same references to size a load, and relies on
 * that check having passed: a cycle would make it recurse without end.
 */
#include "platform/content/TemplateLibrary.h"

#include <map>
#include <utility>

#include "platform/content/LoadContext.h"
#include "platform/content/ReadJsonFile.h"

namespace platform {

namespace {

struct Use {
    std::string target;
    LoadContext at;
};

// Every "use" in an object's JSON, at any depth of its children.
void CollectUses(const nlohmann::ordered_json& object, const LoadContext& at, std::vector<Use>& out) {
    if (!object.is_object()) return;
    if (auto use = object.find("use"); use != object.end() && use->is_string()) {
        // A "use" that is not a string is passed over here without an error.
        out.push_back({use->get<std::string>(), at.At("use").Kept()});
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        const LoadContext childrenAt = at.At("children");
        for (std::size_t i = 0; i < children->size(); ++i) CollectUses((*children)[i], childrenAt.At(i), out);
    }
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text.empty() ? "none" : text;
}

}  // namespace

TemplateLibrary::TemplateLibrary(std::string file, const ComponentRegistry& registry, nlohmann::ordered_json templates)
    : file_(std::move(file)), registry_(registry), templates_(std::move(templates)) {}

const nlohmann::ordered_json* TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(std::string(name));
    // The pointer refers into templates_, so it must not outlive the library.
    return it == templates_.end() ? nullptr : &*it;
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : templates_.items()) names.push_back(name);
    return names;
}

std::string TemplateLibrary::PointerOf(std::string_view name) { return "/templates/" + JsonPointerToken(name); }

void TemplateLibrary::CheckUses(const LoadContext& top) const {
    const LoadContext templatesAt = top.At("templates");
    std::map<std::string, std::vector<Use>, std::less<>> uses;
    for (const auto& [name, object] : templates_.items()) {
        const LoadContext at = templatesAt.At(name);
        if (!object.is_object()) at.Fail("a template is an object: {\"name\": ..., \"components\": {...}}");
        // Every template gets an entry, even with no uses, and all targets are confirmed before
        // the search below starts, so it can follow any of them.
        auto& list = uses[name];
        CollectUses(object, at, list);
        for (const Use& use : list) {
            if (Find(use.target) == nullptr) {
                use.at.Fail("unknown template \"" + use.target + "\" (templates of this file: " + JoinNames(Names()) +
                            ")");
            }
        }
    }

    // Depth-first search for a template reachable from itself.
    enum class Mark { Unseen, Open, Done };
    // A name not met before is inserted as Unseen, the enum's zero value.
    std::map<std::string, Mark, std::less<>> marks;
    std::vector<std::string> trail;
    // A lambda cannot name itself, so it receives itself as `self` to recurse.
    auto visit = [&](auto& self, const std::string& name) -> void {
        marks[name] = Mark::Open;
        trail.push_back(name);
        for (const Use& use : uses[name]) {
            const Mark mark = marks[use.target];
            // Open means the target is still on the trail, so this use closes a loop.
            if (mark == Mark::Open) {
                std::string cycle;
                bool inCycle = false;
                for (const auto& step : trail) {
                    // Skips the steps that only lead into the loop: with the trail A, B, C and C
                    // using B, the message shows "B -> C -> B".
                    inCycle = inCycle || step == use.target;
                    if (inCycle) cycle += step + " -> ";
                }
                use.at.Fail("template cycle: " + cycle + use.target +
                            " (a template cannot contain itself through \"use\")");
            }
            if (mark == Mark::Unseen) self(self, use.target);
        }
        trail.pop_back();
        // Done templates are not walked again, so one used from several places costs a single
        // visit and is not mistaken for a cycle.
        marks[name] = Mark::Done;
    };
    for (const auto& [name, object] : templates_.items()) {
        if (marks[name] == Mark::Unseen) visit(visit, name);
    }
}

// Counts the object itself plus its children, its own if it gives any, else those of the template
// it uses. If T has two childless children, an object using T counts 3, but 1 when it also writes
// "children": [].
std::size_t TemplateLibrary::CountObjects(const nlohmann::ordered_json& object) const {
    if (!object.is_object()) return 1;
    // A merge patch replaces arrays whole, so the object's own children, if given, are the ones built.
    if (auto children = object.find("children"); children != object.end()) {
        std::size_t count = 1;
        if (children->is_array()) {
            for (const auto& child : *children) count += CountObjects(child);
        }
        return count;
    }
    if (auto use = object.find("use"); use != object.end() && use->is_string()) {
        // The base stands in for the object, so nothing is added for the object itself; a base
        // without children passes on to its own "use".
        if (const auto* base = Find(use->get<std::string>())) return CountObjects(*base);
    }
    return 1;
}

}  // namespace platform
