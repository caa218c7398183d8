/*
 * Turns a scene name into a chapter number and looks materials up in a fixed table under that
 * number. The constructor settles the chapter and the enemies' colours once; Of then searches the
 * table on each call. The tables have static lifetime, so the pointer kept to a uniform stays
 * valid.
 */
#include "app/window/SurfaceLooks.h"

#include <array>

#include "app/window/GlPrograms.h"

namespace {
using P = GlPrograms::Pattern;

// One row of the table: the surface a material wears in a chapter. The name has to match exactly,
// case included.
struct MaterialLook {
    int chapter;  // 0: any chapter
    std::string_view material;
    SurfaceLooks::Surface surface;
};
// Chapter 1 is a desert compound (sandstone, adobe, sand), chapter 2 a harbour (brick, steel,
// asphalt, shipping containers), chapter 3 a mountain base (concrete, rock, snow).
constexpr MaterialLook kLooks[] = {
    {1, "ground", {P::kSand, 1.0f}},    {1, "wall", {P::kBlocks, 1.0f}},  {1, "building", {P::kBricks, 1.4f}},
    {1, "cover", {P::kBlocks, 0.6f}},   {1, "ramp", {P::kPlanks, 1.0f}},
    {2, "ground", {P::kAsphalt, 1.0f}}, {2, "wall", {P::kBricks, 1.0f}},  {2, "building", {P::kPanels, 1.0f}},
    {2, "cover", {P::kPanels, 0.5f}},   {2, "container", {P::kRibs, 1.0f}}, {2, "ramp", {P::kPanels, 0.5f}},
    {3, "ground", {P::kSnow, 1.0f}},    {3, "wall", {P::kPanels, 1.2f}},  {3, "building", {P::kPanels, 0.8f}},
    {3, "cover", {P::kBlocks, 0.8f}},   {3, "rock", {P::kRock, 1.0f}},    {3, "ramp", {P::kTiles, 0.5f}},
    // Any chapter, by the material's name.
    {0, "ground", {P::kTiles, 1.0f}},   {0, "wall", {P::kBlocks, 1.0f}},  {0, "building", {P::kPanels, 1.0f}},
    {0, "crate", {P::kPlanks, 1.0f}},   {0, "cover", {P::kBlocks, 0.7f}}, {0, "container", {P::kRibs, 1.0f}},
    {0, "rock", {P::kRock, 1.0f}},      {0, "ramp", {P::kPanels, 0.6f}},
};

// Enemies stand out from their chapter's ground: olive on sand, navy on grey, dark on snow.
constexpr std::array<SurfaceLooks::Uniform, 4> kUniforms{{
    {{0.36f, 0.39f, 0.24f, 1.0f}, {0.22f, 0.24f, 0.15f, 1.0f}, {0.8f, 0.63f, 0.49f, 1.0f}, {0.2f, 0.16f, 0.12f, 1.0f},
     {0.13f, 0.13f, 0.14f, 1.0f}},
    {{0.36f, 0.39f, 0.24f, 1.0f}, {0.22f, 0.24f, 0.15f, 1.0f}, {0.8f, 0.63f, 0.49f, 1.0f}, {0.2f, 0.16f, 0.12f, 1.0f},
     {0.13f, 0.13f, 0.14f, 1.0f}},
    {{0.2f, 0.24f, 0.33f, 1.0f}, {0.12f, 0.13f, 0.17f, 1.0f}, {0.72f, 0.55f, 0.43f, 1.0f}, {0.1f, 0.1f, 0.11f, 1.0f},
     {0.12f, 0.12f, 0.13f, 1.0f}},
    {{0.3f, 0.32f, 0.3f, 1.0f}, {0.42f, 0.44f, 0.46f, 1.0f}, {0.78f, 0.62f, 0.52f, 1.0f}, {0.16f, 0.16f, 0.17f, 1.0f},
     {0.14f, 0.14f, 0.15f, 1.0f}},
}};
}  // namespace

// Accepts exactly one character after the prefix, a digit from 1 to 3: "Chapter2" gives 2, while
// "Chapter12", "Chapter4" and "Chapter" all stay at 0.
SurfaceLooks::SurfaceLooks(std::string_view sceneName) {
    constexpr std::string_view kPrefix = "Chapter";
    if (sceneName.size() == kPrefix.size() + 1 && sceneName.starts_with(kPrefix)) {
        const char digit = sceneName.back();
        if (digit >= '1' && digit <= '3') chapter_ = digit - '0';
    }
    // The index runs from 0 to 3, so kUniforms needs an entry for each chapter; entry 0 has the
    // same colours as chapter 1.
    uniform_ = &kUniforms[static_cast<std::size_t>(chapter_)];
}

// The chapter's own rows are searched before the rows for chapter 0. In chapter 2 "cover" gets
// kPanels at 0.5 in the first pass, while "crate" has no row there and gets kPlanks from the
// second. A material in neither gets the plain pattern.
SurfaceLooks::Surface SurfaceLooks::Of(std::string_view material) const {
    for (const int chapter : {chapter_, 0}) {
        for (const MaterialLook& look : kLooks) {
            if (look.chapter == chapter && look.material == material) return look.surface;
        }
    }
    return {P::kPlain, 1.0f};
}
