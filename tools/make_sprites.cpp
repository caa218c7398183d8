// make_sprites: draws a PNG for every sprite that the scene files name.
//
//   make_sprites OUTDIR SCENE.json...
//
// A sprite is any identifier-like text under a key called "sprite" or "image" or containing
// "Sprite", "Image" or "Icon" (catalogue pictures such as "storyImage" included). Its look follows its
// name: backgrounds, buttons, panels, bars, progress fills and frames, medal, cash and star
// icons, badges, locks, the logo, the crosshair; any other name becomes a small landscape
// picture coloured by the name. Hand-drawn files in content/sprites/ take precedence at run time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

namespace {

// One colour with channels from 0 to 1 and straight alpha, not multiplied into the colour. The
// default is fully transparent, which is why painters start from {} and return Rgba{} outside
// their shape.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// b drawn over a with coverage k.
Rgba Over(Rgba a, Rgba b, float k) {
    // Coverage scales b's own alpha, so a half-covered opaque b over an opaque a gives ba 0.5 and
    // outA 1, the plain average. Over an empty pixel the colour stays b's and only alpha drops, so
    // soft edges pick up no dark fringe.
    const float ba = b.a * std::clamp(k, 0.0f, 1.0f);
    const float outA = ba + a.a * (1 - ba);
    if (outA <= 0) return {};
    auto ch = [&](float ca, float cb) { return (cb * ba + ca * a.a * (1 - ba)) / outA; };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), outA};
}
Rgba C(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// FNV-1a over the bytes, folded to one of 10007 steps from 0 to just under 1. It depends on the
// text alone, so a name gets the same colours in every run.
double Hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : text) h = (h ^ c) * 16777619u;
    return static_cast<double>(h % 10007u) / 10007.0;
}

// HSV to opaque RGB, with h in turns: h * 6 splits into a sector i and a position f within it. For
// h 0.5, s 1 and v 1, i is 3 and f is 0, giving p 0 and q 1, which is cyan. The % 6 wraps h of 1
// or more, but h must not be negative.
Rgba Hue(double h, float s, float v) {
    const double i = std::floor(h * 6.0);
    const float f = static_cast<float>(h * 6.0 - i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

// Signed distance to a rounded rectangle centred in a w x h picture (negative inside).
float RoundedBox(float x, float y, float w, float h, float inset, float radius) {
    // The abs folds the picture onto one quarter, and qx and qy measure from a core box shrunk by
    // inset and radius. With w and h 64, inset 8 and radius 6 the core reaches 18 from the centre,
    // so at x 8, y 32 qx is 6, qy is -18, and the result is 6 - 6 = 0, on the outline.
    const float qx = std::abs(x - w / 2) - (w / 2 - inset - radius);
    const float qy = std::abs(y - h / 2) - (h / 2 - inset - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        // An edge counts when its ends lie on different sides of y and it crosses to the right of
        // x; an odd number of crossings means inside. The first test also rules out yi == yj, so
        // the division cannot be by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

std::vector<std::pair<float, float>> Star(float cx, float cy, float outer, float inner) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < 10; ++i) {
        // y grows downwards, so -pi/2 puts the first point at the top; the other corners follow
        // every 36 degrees, inner and outer by turns.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        p.emplace_back(cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)));
    }
    return p;
}

struct Picture {
    int w, h;
    // Save calls this with pixel centres, so in a 64-wide picture x runs from 0.5 to 63.5. The
    // painters capture by value, because the function that built them has returned by then.
    std::function<Rgba(float x, float y)> paint;
    bool sliced = false;  // saved as <name>.9.png: stretches by its middle, edges keep their shape
};

Picture Sliced(Picture picture) {
    picture.sliced = true;
    return picture;
}

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

Picture Button(const std::string& name) {
    Rgba base = C(40, 110, 200);
    // Each match overwrites the one before, so the last wins: a name with both "primary" and
    // "close" comes out red.
    if (Has(name, "primary") || Has(name, "play") || Has(name, "orange")) base = C(230, 122, 30);
    if (Has(name, "secondary") || Has(name, "grey") || Has(name, "gray")) base = C(72, 92, 122);
    if (Has(name, "green") || Has(name, "buy") || Has(name, "claim") || Has(name, "ok")) base = C(46, 160, 70);
    if (Has(name, "red") || Has(name, "close") || Has(name, "exit") || Has(name, "cancel")) base = C(200, 50, 45);
    return {192, 64, [base](float x, float y) {
                const float d = RoundedBox(x, y, 192, 64, 1, 14);
                const Rgba top = Mix(base, C(255, 255, 255), 0.25f);
                const Rgba body = Mix(top, Mix(base, C(0, 0, 0), 0.2f), y / 64);
                Rgba px = Over({}, Mix(base, C(0, 0, 0), 0.45f), Cover(d));
                px = Over(px, body, Cover(d + 3));
                if (y < 30) px = Over(px, C(255, 255, 255, 40), Cover(d + 5));
                return px;
            }};
}

Picture Panel(Rgba fill, Rgba border) {
    return {128, 128, [=](float x, float y) {
                const float d = RoundedBox(x, y, 128, 128, 1, 16);
                Rgba px = Over({}, border, Cover(d));
                // Black takes the fill's alpha, so the gradient darkens the colour and leaves the
                // opacity alone. Dividing by 256 on a picture 128 high stops it just short of half
                // black.
                return Over(px, Mix(fill, C(0, 0, 0, static_cast<int>(fill.a * 255)), y / 256), Cover(d + 3));
            }};
}

Picture Background(const std::string& name) {
    const double h = Hash(name);
    const Rgba top = Hue(0.55 + 0.15 * h, 0.55f, 0.32f), bottom = Hue(0.6 + 0.1 * h, 0.6f, 0.08f);
    return {320, 180, [=](float x, float y) {
                Rgba px = Mix(top, bottom, y / 180);
                if (static_cast<int>(x + y) % 24 < 2) px = Mix(px, C(255, 255, 255), 0.04f);
                const float vx = (x - 160) / 160, vy = (y - 90) / 90;
                // A vignette: its strength is clamped to 0 until vx * vx + vy * vy passes about
                // 0.29, and nears 0.35 * 2 - 0.1 = 0.6 in the corners.
                return Mix(px, C(0, 0, 0), std::clamp(0.35f * (vx * vx + vy * vy) - 0.1f, 0.0f, 0.6f));
            }};
}

Picture Landscape(const std::string& name) {
    const double h = Hash(name);
    const Rgba skyTop = Hue(h, 0.5f, 0.55f), skyLow = Hue(std::fmod(h + 0.08, 1.0), 0.35f, 0.9f);
    const Rgba hills = Hue(std::fmod(h + 0.4, 1.0), 0.45f, 0.35f), front = Hue(std::fmod(h + 0.45, 1.0), 0.5f, 0.18f);
    const float sunX = 40 + static_cast<float>(h) * 170;
    return {256, 144, [=](float x, float y) {
                Rgba px = Mix(skyTop, skyLow, y / 144);
                px = Over(px, C(255, 240, 200), Cover(std::hypot(x - sunX, y - 40) - 16));
                // Ridge lines: far stays within 54 to 106 and near within 95 to 125. Cover(far -
                // y) fills what lies below the line, and the front is painted last so that it
                // overlaps the hills.
                const float far = 80 + 18 * std::sin(x / 23 + static_cast<float>(h) * 9) + 8 * std::sin(x / 7);
                const float near = 110 + 10 * std::sin(x / 31 + 2) + 5 * std::sin(x / 11 + static_cast<float>(h) * 5);
                px = Over(px, hills, Cover(far - y));
                return Over(px, front, Cover(near - y));
            }};
}

// The first match wins here, unlike in Button. Design sends a name on only if it holds one of its
// own icon words, so "icon_ammo" gets the rounds while a bare "ammo" ends as a landscape.
Picture Icon(const std::string& name) {
    if (Has(name, "star")) {
        const bool off = Has(name, "empty") || Has(name, "off") || Has(name, "grey") || Has(name, "gray");
        const Rgba fill = off ? C(90, 90, 100) : C(255, 205, 40);
        const auto star = Star(32, 34, 30, 13);
        return {64, 64, [=](float x, float y) {
                    Rgba px{};
                    int hits = 0;  // 4x supersampling for smooth edges
                    // InPolygon answers only yes or no, so the soft edge comes from counting. x -
                    // 0.5 is the pixel's corner and the samples sit at its quarter points; three
                    // hits of four give coverage 0.75.
                    for (float dy : {0.25f, 0.75f}) for (float dx : {0.25f, 0.75f}) hits += InPolygon(x - 0.5f + dx, y - 0.5f + dy, star);
                    return Over(px, Mix(fill, C(255, 255, 255), y < 28 ? 0.2f : 0.0f), hits / 4.0f);
                }};
    }
    if (Has(name, "cash") || Has(name, "coin") || Has(name, "money") || Has(name, "dollar")) {
        return {64, 64, [](float x, float y) {
                    Rgba px = Over({}, C(20, 110, 40), Cover(RoundedBox(x, y, 64, 64, 8, 6) * 1.0f));
                    px = Over(px, C(70, 190, 90), Cover(RoundedBox(x, y, 64, 64, 11, 4)));
                    px = Over(px, C(20, 110, 40), Cover(std::hypot(x - 32, y - 32) - 10));
                    return Over(px, C(160, 240, 160), Cover(std::hypot(x - 32, y - 32) - 6));
                }};
    }
    if (Has(name, "medal")) {
        return {64, 64, [](float x, float y) {
                    Rgba px{};
                    if (InPolygon(x, y, {{18, 0}, {30, 0}, {36, 30}, {24, 30}})) px = C(200, 40, 50);
                    if (InPolygon(x, y, {{34, 0}, {46, 0}, {40, 30}, {28, 30}})) px = C(40, 80, 200);
                    px = Over(px, C(170, 120, 20), Cover(std::hypot(x - 32, y - 42) - 20));
                    px = Over(px, C(250, 200, 60), Cover(std::hypot(x - 32, y - 42) - 16));
                    return Over(px, C(255, 235, 140), Cover(std::hypot(x - 28, y - 38) - 6));
                }};
    }
    if (Has(name, "lock")) {
        return {64, 64, [](float x, float y) {
                    Rgba px{};
                    const float ring = std::abs(std::hypot(x - 32, y - 26) - 13) - 4;
                    if (y < 30) px = Over(px, C(170, 170, 180), Cover(ring));
                    px = Over(px, C(120, 120, 130), Cover(RoundedBox(x, y + 14, 64, 64 + 28, 12, 5) ));
                    return px;
                }};
    }
    if (Has(name, "enemy") || Has(name, "target")) {
        // A soldier's head and shoulders in a helmet, the HUD's mark for the enemies left.
        return {64, 64, [](float x, float y) {
                    Rgba px = Over({}, C(20, 20, 24, 200), Cover(std::hypot(x - 32, y - 32) - 30));
                    px = Over(px, C(200, 60, 50), Cover(RoundedBox(x, y - 22, 64, 40, 12, 10)));           // shoulders
                    px = Over(px, C(225, 190, 160), Cover(std::hypot((x - 32) * 1.1f, y - 29) - 11));      // face
                    // The helmet is a flattened disc that would reach down to y 33 and hide the
                    // face; the last factor makes its coverage 0 from y 26 on.
                    px = Over(px, C(200, 60, 50), Cover(std::hypot(x - 32, (y - 23) * 1.4f) - 14) * (y < 26 ? 1.0f : 0.0f));
                    return px;
                }};
    }
    if (Has(name, "grenade")) {
        // A frag grenade: a ribbed oval body, the lever and the ring of its pin.
        return {64, 64, [](float x, float y) {
                    Rgba px{};
                    const float body = std::hypot((x - 30) / 16.0f, (y - 38) / 20.0f) - 1.0f;
                    // body is relative to the oval's radii, 0 on its outline, so scaling by 16
                    // gives roughly the pixel distance that Cover expects.
                    px = Over(px, C(70, 95, 45), Cover(body * 16.0f));
                    if (body < 0 && static_cast<int>(y) % 8 < 2) px = Over(px, C(40, 55, 25), 1.0f);
                    px = Over(px, C(170, 170, 175), Cover(RoundedBox(x - 4, y + 18, 64, 64, 24, 2)));      // the fuse
                    // The abs of the distance from a circle makes a ring: radius 7 with 1.5 to
                    // either side, so from 5.5 to 8.5 pixels out.
                    px = Over(px, C(190, 190, 195), Cover(std::abs(std::hypot(x - 47, y - 14) - 7) - 1.5f)); // the ring
                    return px;
                }};
    }
    if (Has(name, "ammo") || Has(name, "bullet")) {
        // Three rounds standing side by side.
        return {64, 64, [](float x, float y) {
                    Rgba px{};
                    for (const float cx : {18.0f, 32.0f, 46.0f}) {
                        const float dx = std::abs(x - cx);
                        if (dx < 5 && y > 26 && y < 56) px = Over(px, C(200, 150, 50), 1.0f);            // the case
                        if (dx < 5 && y > 52 && y < 58) px = Over(px, C(150, 105, 30), 1.0f);             // the rim
                        // The tip widens with y: half width 0 at y 10, 2.5 at y 14, and the full 5
                        // from y 18 down to the case at 26.
                        if (y <= 26 && y > 10 && dx < 5 * std::min(1.0f, (y - 10) / 8.0f)) px = Over(px, C(190, 120, 80), 1.0f);
                    }
                    return px;
                }};
    }
    if (Has(name, "health") || Has(name, "medkit")) {
        // A first-aid kit: a white case with a red cross.
        return {64, 64, [](float x, float y) {
                    Rgba px = Over({}, C(120, 20, 20), Cover(RoundedBox(x, y, 64, 64, 4, 8)));
                    px = Over(px, C(245, 245, 245), Cover(RoundedBox(x, y, 64, 64, 7, 6)));
                    const bool cross = (std::abs(x - 32) < 6 && std::abs(y - 32) < 18) || (std::abs(y - 32) < 6 && std::abs(x - 32) < 18);
                    return cross ? Over(px, C(210, 30, 30), 1.0f) : px;
                }};
    }
    if (Has(name, "crosshair") || Has(name, "aim") || Has(name, "reticle")) {
        return {64, 64, [](float x, float y) {
                    const float dx = std::abs(x - 32), dy = std::abs(y - 32);
                    // Pixel centres lie 0.5, 1.5 and so on from 32, so < 1.5f keeps each arm two
                    // pixels wide. The lower limit of 6 leaves the aiming point open.
                    const bool arm = (dx < 1.5f && dy > 6 && dy < 22) || (dy < 1.5f && dx > 6 && dx < 22);
                    return arm ? C(255, 255, 255, 230) : Rgba{};
                }};
    }
    const Rgba fill = (Has(name, "badge") || Has(name, "notif") || Has(name, "dot") || Has(name, "alert"))
                          ? C(220, 40, 40)
                          : Hue(Hash(name), 0.6f, 0.8f);
    return {64, 64, [=](float x, float y) {
                Rgba px = Over({}, Mix(fill, C(0, 0, 0), 0.4f), Cover(std::hypot(x - 32, y - 32) - 30));
                return Over(px, fill, Cover(std::hypot(x - 32, y - 32) - 27));
            }};
}

// The first matching test decides, so their order matters: "progress_fill" is a fill and not a
// frame, "button_icon" a button and not an icon. A new kind goes above any test whose words its
// names may contain.
Picture Design(const std::string& raw) {
    std::string name = raw;
    // The tests and Hash see only this lower-case copy, so "Story1" and "story1" get the same
    // picture, while main keeps the raw spelling for the file.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (Has(name, "background") || name.ends_with("_bg") || name.starts_with("bg_")) return Background(name);
    if (Has(name, "overlay") || Has(name, "pain") || Has(name, "damage")) {
        return {160, 90, [](float x, float y) {
                    const float vx = (x - 80) / 80, vy = (y - 45) / 45;
                    // Clear up to a squared distance of 0.45, full at 1.25. Halfway down the left
                    // edge it is about 1, so edge is 0.55 / 0.8, about 0.69, and alpha about 0.58.
                    const float edge = std::clamp((vx * vx + vy * vy - 0.45f) / 0.8f, 0.0f, 1.0f);
                    return Rgba{0.75f, 0.0f, 0.0f, 0.85f * edge};
                }};
    }
    if (Has(name, "button") || name.starts_with("btn")) return Sliced(Button(name));
    if (Has(name, "fill")) {
        const Rgba top = Has(name, "health") ? C(120, 230, 90) : C(255, 170, 60);
        const Rgba bottom = Has(name, "health") ? C(30, 140, 40) : C(200, 90, 20);
        return {128, 32, [=](float x, float y) {
                    (void)x;
                    return Mix(top, bottom, y / 32);
                }};
    }
    if (Has(name, "progress") || Has(name, "frame") || Has(name, "track") || Has(name, "slider")) {
        return Sliced({128, 32, [](float x, float y) {
                    const float d = RoundedBox(x, y, 128, 32, 1, 8);
                    return Over(Over({}, C(120, 130, 150), Cover(d)), C(20, 24, 32, 200), Cover(d + 3));
                }});
    }
    if (Has(name, "hitmarker")) {
        return {64, 64, [](float x, float y) {
                    const float a = std::abs((x - 32) - (y - 32)) / 1.4142f, b = std::abs((x - 32) + (y - 32)) / 1.4142f;
                    const float r = std::hypot(x - 32, y - 32);
                    const bool arm = (a < 2.0f || b < 2.0f) && r > 8 && r < 24;
                    return arm ? C(255, 255, 255, 235) : Rgba{};
                }};
    }
    if (Has(name, "arrow")) {
        const bool down = Has(name, "down");
        return {64, 64, [=](float x, float y) {
                    // The triangle below points down, so a name without "down" gets y mirrored,
                    // and the tip moves from 50 to 14.
                    const float yy = down ? y : 64 - y;
                    return InPolygon(x, yy, {{8, 18}, {56, 18}, {32, 50}}) ? C(255, 205, 40) : Rgba{};
                }};
    }
    if (Has(name, "header") || Has(name, "footer") || Has(name, "strip") || name.ends_with("bar")) {
        return {256, 64, [](float x, float y) {
                    (void)x;
                    Rgba px = Mix(C(24, 30, 44, 235), C(12, 14, 22, 235), y / 64);
                    return y > 60 ? C(230, 122, 30) : px;
                }};
    }
    if (name.starts_with("hud") || Has(name, "panel") || Has(name, "popup") || Has(name, "dialog") || Has(name, "window") ||
        Has(name, "frame") || Has(name, "box") || Has(name, "card") || Has(name, "slot") || Has(name, "item")) {
        const bool dark = Has(name, "dark");
        return Sliced(Panel(dark ? C(8, 10, 16, 240) : C(28, 34, 48, 235), dark ? C(60, 70, 90) : C(95, 115, 150)));
    }
    if (Has(name, "logo")) {
        return {256, 128, [](float x, float y) {
                    const float d = RoundedBox(x, y, 256, 128, 2, 20);
                    Rgba px = Over(Over({}, C(230, 122, 30), Cover(d)), C(20, 22, 30), Cover(d + 5));
                    const float ring = std::abs(std::hypot(x - 128, y - 64) - 38) - 4;
                    px = Over(px, C(230, 122, 30), Cover(ring));
                    const float dx = std::abs(x - 128), dy = std::abs(y - 64);
                    if ((dx < 3 && dy < 52) || (dy < 3 && dx < 52)) px = Over(px, C(240, 240, 240), 1.0f);
                    return Over(px, C(220, 40, 40), Cover(std::hypot(x - 128, y - 64) - 7));
                }};
    }
    if (Has(name, "icon") || Has(name, "star") || Has(name, "medal") || Has(name, "cash") || Has(name, "coin") ||
        Has(name, "badge") || Has(name, "lock") || Has(name, "crosshair") || Has(name, "dot")) {
        return Icon(name);
    }
    return Landscape(name);
}

// The text becomes part of a file name in main, so spaces and path separators rule it out.
bool IdentifierLike(const std::string& text) {
    if (text.empty() || text.size() > 96) return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool SpriteKey(const std::string& key) {
    // Catalogue records name their pictures "image" (the promotions' list) as well as "...Image".
    return key == "sprite" || key == "image" || key.find("Sprite") != std::string::npos ||
           key.find("sprite") != std::string::npos || key.find("Image") != std::string::npos ||
           key.find("Icon") != std::string::npos;
}

// Walks the whole JSON tree. A sprite key that holds an object is searched like any other, so
// "storyImage": {"sprite": "x"} yields x. The set drops repeats.
void Collect(const nlohmann::json& value, std::set<std::string>& names) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            if (SpriteKey(key) && child.is_string() && IdentifierLike(child.get<std::string>())) {
                names.insert(child.get<std::string>());
            } else if (SpriteKey(key) && child.is_array()) {
                for (const auto& item : child) {
                    // Under "image", ["a", {"sprite": "b"}] yields a and b, but a further array of
                    // bare texts inside it yields none.
                    if (item.is_string() && IdentifierLike(item.get<std::string>())) names.insert(item.get<std::string>());
                    else Collect(item, names);
                }
            } else {
                Collect(child, names);
            }
        }
    } else if (value.is_array()) {
        for (const auto& child : value) Collect(child, names);
    }
}

void Save(const Picture& picture, const std::filesystem::path& file) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.w * picture.h));
    for (int y = 0; y < picture.h; ++y) {
        for (int x = 0; x < picture.w; ++x) {
            const Rgba c = picture.paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            // Packed as alpha, red, green, blue from the top bits down, the ARGB8888 layout named
            // below; the two must change together.
            pixels[static_cast<std::size_t>(y * picture.w + x)] =
                (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
        }
    }
    // The surface borrows the pixel memory instead of copying it, so pixels must outlive it; the
    // pitch is four bytes a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.w, picture.h, 32,
                                                              picture.w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) throw std::runtime_error(SDL_GetError());
    const int saved = IMG_SavePNG(surface, file.string().c_str());
    // Freed before the result is checked, so that the throw does not leak the surface.
    SDL_FreeSurface(surface);
    if (saved != 0) throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_sprites OUTDIR SCENE.json...\n";
        return 2;
    }
    try {
        // These four are drawn even if no scene names them, so a run with only OUTDIR still writes
        // them.
        std::set<std::string> names = {"crosshair", "button_primary", "button_secondary", "panel_dark"};
        for (int i = 2; i < argc; ++i) {
            std::ifstream in(argv[i]);
            if (!in) throw std::runtime_error(std::string("cannot read ") + argv[i]);
            try {
                // parse() finishes before Collect starts, so a malformed scene adds no names and
                // the others still count. A file that cannot be opened throws outside this inner
                // try and ends the run before a picture is written.
                Collect(nlohmann::json::parse(in), names);
            } catch (const nlohmann::json::exception& error) {
                // A scene being edited may be malformed; the game itself reports it with its place.
                std::cerr << "make_sprites: skipping " << argv[i] << ": " << error.what() << '\n';
            }
        }
        const std::filesystem::path outDir = argv[1];
        std::filesystem::create_directories(outDir);
        for (const auto& name : names) {
            const Picture picture = Design(name);
            // Only one of the two spellings may stand, or the game would pick the stale one.
            std::filesystem::remove(outDir / (name + (picture.sliced ? ".png" : ".9.png")));
            // The kind picks the suffix: "button_primary" is sliced and becomes
            // button_primary.9.png, with any button_primary.png removed first. Removing a file
            // that is not there is no error.
            Save(picture, outDir / (name + (picture.sliced ? ".9.png" : ".png")));
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "make_sprites: " << error.what() << '\n';
        return 1;
    }
}
