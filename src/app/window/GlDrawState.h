#pragma once

#include "app/window/GlApi.h"

// The fixed-function state of one draw, set in full before it: nothing is inherited from
// the draw before, so the order of a frame's draws never changes how one looks.
struct GlDrawState {
    enum class Blend {
        None,      // opaque
        Alpha,     // over what is there, by the source's alpha
        Additive,  // light added to what is there (flashes, fire)
    };

    bool depthTest = false;
    bool depthWrite = false;
    bool cullBack = false;  // skip triangles facing away (counter-clockwise faces the eye)
    Blend blend = Blend::None;

    void Apply(const GlApi& gl) const;
};
