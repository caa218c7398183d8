/*
 * Holds the GLSL source of the three materials and builds them into programs with their uniform
 * locations cached. The sources carry no version line; the header passed in is put before both
 * stages. An attribute's place in its name array becomes its location, so the arrays, the shader
 * inputs and the vertex layouts must change together. World and sky blend fog into sky by the same
 * formula, which hides the seam where distant geometry meets the sky.
 */
#include "app/window/GlPrograms.h"

namespace {

// The order gives locations 0 to 3, with 3 + 3 + 4 + 4 = 14 floats a vertex.
constexpr const char* kWorldAttributes[] = {"aPos", "aNormal", "aColour", "aSurface"};
constexpr const char* kSkyAttributes[] = {"aCorner"};
constexpr const char* kUiAttributes[] = {"aPos", "aUv", "aColour"};

// Positions arrive already in world space: there is no model matrix, and aPos serves both the
// projection and the fog distance. The pattern number in aSurface.z is interpolated like the rest
// and rounded in the fragment stage by adding 0.5, so the corners of a triangle must agree on it
// or other patterns appear between them.
constexpr std::string_view kWorldVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec4 aColour;
in vec4 aSurface;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec4 vSurface;
void main() {
    vWorld = aPos;
    vNormal = aNormal;
    vColour = aColour;
    vSurface = aSurface;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Light is one number, never a colour, and never above 1: a surface is always its material's
// colour under some brightness, so a pixel tells its material.
constexpr std::string_view kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec4 vSurface;
uniform vec3 uEye;
uniform vec3 uSun;
uniform float uAmbient;
uniform vec3 uFogColour;
uniform vec3 uSkyColour;
uniform float uSkyFade;
uniform vec2 uFogRange;
uniform float uFogOn;
uniform float uPatternDepth;
out vec4 fragColour;

// A repeatable pseudo-random number in 0..1 for each cell of the plane (the usual sine hash),
// and value noise smoothed between the cells.
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
// 0 on a seam of the unit grid along x, 1 beyond `width` from it.
float seam(float x, float width) {
    float d = min(fract(x), 1.0 - fract(x));
    return smoothstep(0.0, width, d);
}
// Courses of blocks `size` big, every other course shifted by half a block.
float masonry(vec2 uv, vec2 size, float mortar) {
    vec2 b = uv / size;
    float row = floor(b.y);
    b.x += mod(row, 2.0) * 0.5;
    float joint = min(seam(b.x, mortar * size.y / size.x), seam(b.y, mortar));
    return mix(0.0, 1.0, joint) * (0.85 + 0.15 * hash(floor(b)));
}
// 1 bright .. 0 darkest, at `uv` metres along the surface (already divided by the material's
// scale): stone blocks 1.2 x 0.6, bricks 0.3 x 0.1, boards 0.22 wide, panels 1.6 square, paving
// 1 square, corrugation every 0.2; rock, sand, snow and asphalt are noise at a few sizes.
float pattern(int kind, vec2 uv) {
    if (kind == 1) return masonry(uv, vec2(1.2, 0.6), 0.06) * (0.8 + 0.2 * noise(uv * 6.0));
    if (kind == 2) return masonry(uv, vec2(0.3, 0.1), 0.12) * (0.85 + 0.15 * noise(uv * 9.0));
    if (kind == 3) {
        float board = seam(uv.y / 0.22, 0.05);
        float grain = noise(vec2(uv.x * 1.5, uv.y * 30.0 + floor(uv.y / 0.22) * 7.0));
        return board * (0.7 + 0.3 * grain);
    }
    if (kind == 4) {
        vec2 p = uv / 1.6;
        float s = min(seam(p.x, 0.015), seam(p.y, 0.015));
        vec2 c = abs(fract(p) - 0.5);
        float rivet = 1.0 - 0.6 * (1.0 - smoothstep(0.012, 0.02, length(vec2(0.46) - c)));
        return s * rivet * (0.85 + 0.15 * noise(uv * 2.0));
    }
    if (kind == 5) return min(seam(uv.x, 0.03), seam(uv.y, 0.03)) * (0.75 + 0.25 * noise(uv * 3.0)) * (0.9 + 0.1 * hash(floor(uv)));
    if (kind == 6) return 0.55 + 0.45 * (0.5 + 0.5 * sin(uv.x * 6.2831853 / 0.2));
    if (kind == 7) return 0.45 * noise(uv * 1.3) + 0.35 * noise(uv * 4.1) + 0.2 * noise(uv * 13.0);
    if (kind == 8) return 0.55 + 0.3 * noise(uv * 0.7) + 0.15 * noise(uv * 9.0);
    if (kind == 9) return 0.75 + 0.2 * noise(uv * 0.5) + 0.05 * noise(uv * 12.0);
    if (kind == 10) return 0.6 + 0.25 * noise(uv * 1.1) + 0.15 * hash(floor(uv * 40.0));
    if (kind == 11) return 0.75 + 0.25 * (0.5 + 0.5 * sin(uv.x * 180.0) * sin(uv.y * 180.0));
    return 1.0;
}
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float light = uAmbient * (0.75 + 0.25 * sky) + (1.0 - uAmbient) * sun;
    light = mix(light, 1.0, vSurface.w);
    float look = 1.0 - uPatternDepth * (1.0 - pattern(int(vSurface.z + 0.5), vSurface.xy));
    vec3 colour = vColour.rgb * light * look;
    float fog = 0.0;
    float d = distance(vWorld, uEye);
    if (uFogRange.y > uFogRange.x) {
        fog = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    } else if (d >= uFogRange.x) {
        fog = 1.0;
    }
    // What fades into the fog fades into the sky behind it: the fog's colour at the horizon
    // and below, the sky's higher up, as the sky itself is drawn.
    vec3 toward = normalize(vWorld - uEye);
    vec3 haze = toward.y <= 0.0 ? uFogColour : mix(uFogColour, uSkyColour, clamp(toward.y / uSkyFade, 0.0, 1.0));
    fragColour = vec4(mix(colour, haze, fog * uFogOn), vColour.a);
}
)";

// Depth equals w, which puts the sky exactly on the far plane. Against a depth buffer cleared to
// 1, a test of strictly less would reject it; less-or-equal lets it fill what nothing nearer
// covers.
constexpr std::string_view kSkyVertex = R"(
in vec2 aCorner;
out vec2 vClip;
void main() {
    vClip = aCorner;
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// Each pixel is taken back through uInverse to a point on the far plane, and that point is used
// directly as a direction, so the matrix must not contain the eye's position. With uFade 0.25, a
// direction of height 0.1 is 40% sky and 60% fog. The sun is tested by cosine: solid within about
// 2.1 degrees of uSun, gone by 2.8, with a faint glow out to about 10. uSun must have unit length
// for these angles to hold.
constexpr std::string_view kSkyFragment = R"(
in vec2 vClip;
uniform mat4 uInverse;
uniform vec3 uSky;
uniform vec3 uFog;
uniform float uFade;
uniform vec3 uSun;
out vec4 fragColour;
void main() {
    vec4 far = uInverse * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    vec3 colour = dir.y <= 0.0 ? uFog : mix(uFog, uSky, clamp(dir.y / uFade, 0.0, 1.0));
    float toSun = dot(dir, uSun);
    colour = mix(colour, vec3(1.0, 0.97, 0.88), 0.35 * smoothstep(0.985, 0.9985, toSun));
    colour = mix(colour, vec3(1.0, 0.98, 0.9), smoothstep(0.9988, 0.9993, toSun));
    fragColour = vec4(colour, 1.0);
}
)";

// Pixels count from the top left with y down, while clip space has y up, hence the flipped sign.
// On an 800 x 600 screen, pixel (200, 150) becomes (-0.5, 0.5).
constexpr std::string_view kUiVertex = R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texel, so a flat colour comes out unchanged only over a white
// one.
constexpr std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uImage;
out vec4 fragColour;
void main() { fragColour = texture(uImage, vUv) * vColour; }
)";

}  // namespace

// If a later program fails to build, the exception passes through and the members already set free
// the earlier ones. The names looked up must match the shader text exactly: a misspelt one gives
// -1, and setting it is then silently ignored.
GlPrograms::GlPrograms(const GlApi& gl, std::string_view header) {
    world.program = std::make_unique<GlProgram>(gl, "world", header, kWorldVertex, kWorldFragment, kWorldAttributes);
    const GlProgram& w = *world.program;
    world.viewProj = w.Uniform("uViewProj");
    world.eye = w.Uniform("uEye");
    // A unit vector toward the sun: the shader uses its dot product with the normal as brightness,
    // without normalizing it.
    world.sun = w.Uniform("uSun");
    // The share of light that does not come from the sun. With 0.4, a floor facing straight up
    // whose sun term is 0.5 gets 0.4 + 0.6 * 0.5 = 0.7.
    world.ambient = w.Uniform("uAmbient");
    world.fogColour = w.Uniform("uFogColour");
    world.skyColour = w.Uniform("uSkyColour");
    // The colours and this fade need the same values as the sky program's, or fogged geometry
    // stands out against the sky. It is a divisor, so it must be above 0.
    world.skyFade = w.Uniform("uSkyFade");
    // Start and end distance. With 10 and 50, a point 20 away is a quarter fogged; an end not
    // beyond the start makes a hard edge at the start.
    world.fogRange = w.Uniform("uFogRange");
    world.fogOn = w.Uniform("uFogOn");
    // How far a pattern may darken: at 0.28, a pattern value of 0.5 leaves 1 - 0.28 * 0.5 = 0.86
    // of the colour.
    world.patternDepth = w.Uniform("uPatternDepth");

    sky.program = std::make_unique<GlProgram>(gl, "sky", header, kSkyVertex, kSkyFragment, kSkyAttributes);
    const GlProgram& s = *sky.program;
    sky.inverse = s.Uniform("uInverse");
    sky.sky = s.Uniform("uSky");
    sky.fog = s.Uniform("uFog");
    sky.fade = s.Uniform("uFade");
    sky.sun = s.Uniform("uSun");

    ui.program = std::make_unique<GlProgram>(gl, "ui", header, kUiVertex, kUiFragment, kUiAttributes);
    ui.screen = ui.program->Uniform("uScreen");
    // A sampler takes the number of a texture unit, the one given to GlTexture::Bind, not a
    // texture's name.
    ui.image = ui.program->Uniform("uImage");
}
