/*
 * Puts the depth, culling and blend settings of one draw into GL.
 */
#include "app/window/GlDrawState.h"

void GlDrawState::Apply(const GlApi& gl) const {
    if (depthTest) {
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }
    // GL writes no depth while the depth test is off, so depthWrite has an effect only together
    // with depthTest.
    gl.DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (cullBack) {
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
    } else {
        gl.Disable(GL_CULL_FACE);
    }
    switch (blend) {
        case Blend::None: gl.Disable(GL_BLEND); break;
        case Blend::Alpha:
            gl.Enable(GL_BLEND);
            // The picture's own alpha stays opaque: a screenshot reads as it looked.
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            gl.Enable(GL_BLEND);
            // Colour is added, while factors of zero and one leave the picture's alpha as it was.
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}
