#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// One TrueType face opened at every pixel size asked for, and the text measuring the UI
// needs: greedy word wrapping inside a width, and whether a text fits a rectangle.
class FontLibrary {
public:
    // Smallest and largest pixel size opened; designers' sizes are clamped to these.
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 400;

    // Throws std::runtime_error when the font cannot be opened. TTF must be initialised.
    explicit FontLibrary(std::filesystem::path file);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    [[nodiscard]] TTF_Font* At(int pixels);
    [[nodiscard]] int Width(TTF_Font* font, std::string_view text) const;
    [[nodiscard]] int LineHeight(TTF_Font* font) const;

    // The lines of `text` wrapped at spaces to `maxWidth` (explicit line breaks kept); a word
    // wider than the width stays whole on its own line.
    [[nodiscard]] std::vector<std::string> Wrap(TTF_Font* font, std::string_view text, float maxWidth) const;

    struct Measure {
        int width = 0;   // widest line
        int height = 0;  // all lines
        bool fits = false;
    };
    // The text at `pixels` wrapped into a w x h rectangle.
    [[nodiscard]] Measure Fit(std::string_view text, int pixels, float w, float h);

private:
    std::filesystem::path file_;
    std::map<int, TTF_Font*> fonts_;
};
