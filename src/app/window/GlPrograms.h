#pragma once

#include <memory>
#include <string_view>

#include "app/window/GlApi.h"
#include "app/window/GlProgram.h"

// The window's three materials, compiled once per context, with their uniforms looked up:
//  - world: a lit surface in the level (arena, enemies, grenades, the gun in hand), its colour
//    darkened by the chapter's surface pattern and faded into the fog by distance; a glowing
//    vertex (a flash, fire) ignores the light;
//  - sky: the sky above the horizon blending into the fog at it, with the sun's disc;
//  - ui: pictures and flat colours in output pixels.
//
// Vertex layouts, in floats: world 3 position, 3 normal, 4 colour, 4 surface (u and v in
// metres along the face, the pattern, the glow); sky 2 (clip-space corner); ui 2 position,
// 2 texture coordinate, 4 colour.
class GlPrograms {
public:
    // Surface patterns of the world material; each only darkens, by at most the pattern depth
    // given to the draw (kPatternDepth in full detail, 0 for a plain surface).
    enum Pattern : int {
        kPlain = 0,
        kBlocks = 1,   // stone blocks in courses
        kBricks = 2,   // small bricks
        kPlanks = 3,   // boards with grain
        kPanels = 4,   // metal or concrete panels with seams and rivets
        kTiles = 5,    // paving
        kRibs = 6,     // corrugated sheet
        kRock = 7,     // rough stone
        kSand = 8,     // soft ground
        kSnow = 9,     // packed snow
        kAsphalt = 10, // speckled road
        kCloth = 11,   // woven fabric (uniforms)
    };
    static constexpr float kPatternDepth = 0.28f;

    // `header`: the dialect's version line and precisions.
    GlPrograms(const GlApi& gl, std::string_view header);

    struct World {
        std::unique_ptr<GlProgram> program;
        GLint viewProj = -1, eye = -1, sun = -1, ambient = -1, fogColour = -1, skyColour = -1, skyFade = -1, fogRange = -1,
              fogOn = -1, patternDepth = -1;
    };
    struct Sky {
        std::unique_ptr<GlProgram> program;
        GLint inverse = -1, sky = -1, fog = -1, fade = -1, sun = -1;
    };
    struct Ui {
        std::unique_ptr<GlProgram> program;
        GLint screen = -1, image = -1;
    };

    World world;
    Sky sky;
    Ui ui;
};
