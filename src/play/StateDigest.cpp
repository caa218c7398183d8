/*
 * Condenses the state of a running game into named hashes, so that two states can be compared part
 * by part. FrameOf makes the four small parts: the clock, the stored profile, the ads summary, and
 * the player with the enemies. Of starts from those and adds one part for each root of the active
 * scene and of the persistent nodes. Each part has a hasher of its own, so a change in one leaves
 * the other hashes alone and Differences can name where two states part. Hashes depend on the
 * order in which values are fed, so digests are comparable only when made by the same sequence of
 * calls.
 */
#include "play/StateDigest.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/PlayerController.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/kit/FpsRig.h"
#include "play/GameApp.h"
#include "play/Hasher.h"

namespace {

void AddVec(Hasher& hash, const platform::Vec3& v) {
    hash.Add(v.x);
    hash.Add(v.y);
    hash.Add(v.z);
}

// Walks a tree into one hash; the registry's type of each component is looked up once per type.
class TreeHasher {
public:
    explicit TreeHasher(const platform::ComponentRegistry& registry) : registry_(registry) {}

    // Goes depth first: the node's own values, its components, then its children in order.
    // Renaming a node, reordering siblings or changing a described field therefore changes the
    // hash of the whole root.
    void Add(Hasher& hash, const platform::SceneNode& node) {
        hash.Add(node.Name());
        hash.Add(node.ActiveSelf());
        AddVec(hash, node.position);
        AddVec(hash, node.rotation);
        AddVec(hash, node.localScale);
        for (const auto& component : node.Components()) {
            hash.Add(component->TypeName());
            // A component whose type the registry does not know adds only its type name; changes
            // inside it do not show.
            if (const platform::ComponentTypeInfo* type = TypeOf(*component)) {
                for (const platform::FieldInfo& field : type->fields) {
                    hash.Add(field.name);
                    hash.Add(field.describe(component.get(), registry_));
                }
            }
        }
        // The count marks where a node's children end. Without it, A holding B and C would feed
        // the same names in the same order as A holding B, which holds C; with it the counts are
        // 2, 0, 0 against 1, 1, 0.
        hash.Add(static_cast<std::uint64_t>(node.Children().size()));
        for (const auto& child : node.Children()) Add(hash, *child);
    }

private:
    const platform::ComponentTypeInfo* TypeOf(const platform::Component& component) {
        const std::type_index key(typeid(component));
        auto it = types_.find(key);
        // A null answer is stored as well, so an unknown type is also looked up just once.
        if (it == types_.end()) it = types_.emplace(key, registry_.FindComponentOf(component)).first;
        return it->second;
    }

    const platform::ComponentRegistry& registry_;
    std::unordered_map<std::type_index, const platform::ComponentTypeInfo*> types_;
};

std::string ClockPart(platform::Engine& engine) {
    Hasher hash;
    const platform::GameClock& clock = engine.Clock();
    hash.Add(engine.FrameCount());
    hash.Add(clock.Time());
    hash.Add(clock.RealTime());
    hash.Add(clock.TimeScale());
    hash.Add(clock.IsHeld());
    return hash.Hex();
}

std::string ProfilePart(const platform::PrefsStore& prefs) {
    Hasher hash;
    for (const auto& [key, value] : prefs.Rows()) {
        hash.Add(key);
        if (const int* i = std::get_if<int>(&value)) {
            // The kind goes in before the value, so that a row changing from the integer 1 to the
            // float 1 is told apart by its kind too.
            hash.Add(std::string_view("int"));
            hash.Add(*i);
        } else {
            hash.Add(std::string_view("float"));
            // std::get throws if the row holds neither an int nor a float, so a new kind of value
            // needs a branch here.
            hash.Add(std::get<float>(value));
        }
    }
    return hash.Hex();
}

std::string KitPart(platform::Engine& engine) {
    Hasher hash;
    // Without a player node nothing is added, not even the enemies, and the part is the hash of no
    // input.
    if (platform::SceneNode* node = engine.Find(platform::FpsRig::kPlayerName)) {
        if (const auto* player = node->GetComponent<combat::PlayerController>()) {
            AddVec(hash, player->Feet());
            hash.Add(player->ViewYaw());
            hash.Add(player->ViewPitch());
            hash.Add(player->RoundsFired());
            hash.Add(player->LastShot().serial);
            const platform::PlayerInput& held = player->Input();
            hash.Add(held.forward);
            hash.Add(held.strafe);
            hash.Add(held.lookHorizontal);
            hash.Add(held.lookVertical);
            hash.Add(held.fire);
            // The timers decide when the next round leaves: a replay whose gun is a frame
            // late differs here at that frame, not later in an enemy's hit points.
            hash.Add(player->FireCooldown());
            hash.Add(player->ReloadLeft());
            hash.Add(player->ThrowCooldown());
            hash.Add(player->FireOncePending());
            for (const combat::GrenadeFlight& grenade : player->Grenades()) {
                hash.Add(grenade.InFlight());
                // The flag is hashed before the skip, so a launch or an end of flight shows, while
                // values left in a grenade that is not flying do not count.
                if (!grenade.InFlight()) continue;
                AddVec(hash, grenade.Position());
                AddVec(hash, grenade.Velocity());
                hash.Add(grenade.FuseLeft());
            }
        }
        // Enemies are hashed without a name or number, so their order in this list is part of the
        // result.
        for (const combat::EnemyNpc* enemy : combat::Combatants::LevelEnemies(engine)) {
            AddVec(hash, enemy->Feet());
            hash.Add(enemy->Yaw());
            hash.Add(static_cast<int>(enemy->State()));
            hash.Add(enemy->hitPoints);
            hash.Add(enemy->ShotsFired());
        }
    }
    return hash.Hex();
}

// Roots may share a name, so later ones are numbered in root order: "scene /Crate", then "scene
// /Crate#2". The kind in front keeps a scene root apart from a persistent root of the same name.
void AddRoots(std::vector<std::pair<std::string, std::string>>& parts, const char* kind,
              const std::vector<std::unique_ptr<platform::SceneNode>>& roots, TreeHasher& trees) {
    std::map<std::string, int> seen;
    for (const auto& root : roots) {
        const int n = ++seen[root->Name()];
        Hasher hash;
        trees.Add(hash, *root);
        std::string name = std::string(kind) + " /" + root->Name();
        if (n > 1) name += "#" + std::to_string(n);
        parts.emplace_back(std::move(name), hash.Hex());
    }
}

}  // namespace

StateDigest StateDigest::FrameOf(GameApp& app) {
    platform::Engine& engine = app.GetEngine();
    StateDigest digest;
    digest.parts.emplace_back(kFrameParts[0], ClockPart(engine));
    digest.parts.emplace_back(kFrameParts[1], ProfilePart(app.Prefs()));
    Hasher ads;
    ads.Add(app.Ads().Summary());
    digest.parts.emplace_back(kFrameParts[2], ads.Hex());
    digest.parts.emplace_back(kFrameParts[3], KitPart(engine));
    return digest;
}

// Takes the four frame parts by name and ignores the rest, so a digest from Of and one from
// FrameOf give the same number for the same state.
std::uint64_t StateDigest::FrameHash() const {
    Hasher hash;
    for (const char* name : kFrameParts) {
        const auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == name; });
        hash.Add(name);
        hash.Add(part != parts.end() ? std::string_view(part->second) : std::string_view());
    }
    return hash.Value();
}

StateDigest StateDigest::Of(GameApp& app) {
    platform::Engine& engine = app.GetEngine();
    StateDigest digest = FrameOf(app);
    // One hasher serves both calls below, so component types found in the scene need no second
    // lookup among the persistent roots.
    TreeHasher trees(app.Registry());
    if (const platform::Scene* scene = engine.ActiveScene()) AddRoots(digest.parts, "scene", scene->Roots(), trees);
    AddRoots(digest.parts, "persistent", engine.PersistentRoots(), trees);
    return digest;
}

std::vector<std::string> StateDigest::Differences(const StateDigest& other) const {
    // Two digests of one state name their parts alike, in one order: compared in place.
    const bool sameNames = parts.size() == other.parts.size() &&
                           std::equal(parts.begin(), parts.end(), other.parts.begin(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; });
    if (sameNames) {
        std::vector<std::string> differ;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].second != other.parts[i].second) differ.push_back(parts[i].first);
        }
        return differ;
    }
    // Otherwise the other's parts by name, each looked up once from this side and once for
    // itself: a digest of a scene with a hundred thousand roots compares in a few hashes a part.
    struct Theirs {
        std::string_view value;
        bool matched = false;  // named by this digest
    };
    // The keys and values are views into other.parts, which must stay unchanged while this map is
    // in use.
    std::unordered_map<std::string_view, Theirs> theirs;
    theirs.reserve(other.parts.size());
    for (const auto& [name, value] : other.parts) theirs.emplace(name, Theirs{value});
    std::vector<std::string> differ;
    for (const auto& [name, value] : parts) {
        const auto it = theirs.find(name);
        if (it == theirs.end()) {
            differ.push_back(name);
            continue;
        }
        it->second.matched = true;
        if (it->second.value != value) differ.push_back(name);
    }
    // Parts that only the other digest has come last, in its order. If this one has A and B, and
    // the other a different B and C, the result is A, B, C.
    for (const auto& [name, value] : other.parts) {
        if (!theirs.at(name).matched) differ.push_back(name);
    }
    return differ;
}
