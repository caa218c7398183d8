/*
 * Opens one font file at each pixel size on first request, keeps the handles in a map until
 * destruction, and measures text with SDL_ttf. Fit chains the rest: At finds the handle, Wrap
 * breaks the text and Width measures the lines. Callers only borrow the handles, which are closed
 * with the library.
 */
#include "app/window/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

FontLibrary::FontLibrary(std::filesystem::path file) : file_(std::move(file)) {
    // Opening one size up front turns an unusable file into an exception here; a size that fails
    // later is reported as null.
    if (At(24) == nullptr) throw std::runtime_error("cannot open font " + file_.string() + ": " + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [size, font] : fonts_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

TTF_Font* FontLibrary::At(int pixels) {
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    auto it = fonts_.find(pixels);
    // A failed open is stored as null too, so that size is not tried again.
    if (it == fonts_.end()) it = fonts_.emplace(pixels, TTF_OpenFont(file_.string().c_str(), pixels)).first;
    return it->second;
}

int FontLibrary::Width(TTF_Font* font, std::string_view text) const {
    if (font == nullptr || text.empty()) return 0;
    int w = 0;
    int h = 0;
    // SDL_ttf needs a terminated string, which a view does not promise.
    const std::string copy(text);
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
    return w;
}

int FontLibrary::LineHeight(TTF_Font* font) const { return font != nullptr ? TTF_FontHeight(font) : 0; }

std::vector<std::string> FontLibrary::Wrap(TTF_Font* font, std::string_view text, float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // With <=, an empty text or a final line break still yields an empty line: "a\n" gives "a" and
    // "".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string_view word = paragraph.substr(at, space - at);
            const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && static_cast<float>(Width(font, candidate)) > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

FontLibrary::Measure FontLibrary::Fit(std::string_view text, int pixels, float w, float h) {
    TTF_Font* font = At(pixels);
    Measure m;
    if (font == nullptr) return m;
    const auto lines = Wrap(font, text, w);
    for (const auto& line : lines) m.width = std::max(m.width, Width(font, line));
    // Only the last line counts at its own height: three lines with a skip of 20 and a height of
    // 18 make 2 * 20 + 18 = 58. Wrap returns at least one line, so the subtraction cannot wrap
    // around.
    m.height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    m.fits = static_cast<float>(m.width) <= std::ceil(w) && static_cast<float>(m.height) <= std::ceil(h);
    return m;
}
