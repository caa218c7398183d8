/*
 * Collects the folders the window's pictures and sounds are looked up in and picks one font file.
 * The order of each list is its precedence, so For's push order matters; it doesn't check that any
 * folder exists. Its last step is FindFont, which goes from the most specific choice to the least
 * and walks whole font trees through SearchFonts only when the fixed places fail.
 */
#include "app/window/AssetFolders.h"

#include <cstdlib>
#include <system_error>

namespace {
std::optional<std::filesystem::path> SearchFonts(const std::filesystem::path& root, bool anyTtf) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) return std::nullopt;
    // The error_code forms keep an unreadable folder from throwing; an error ends the walk as if
    // nothing was found.
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const auto& path = it->path();
        if (anyTtf ? path.extension() == ".ttf" : path.filename() == "DejaVuSans.ttf") return path;
    }
    return std::nullopt;
}
}  // namespace

AssetFolders AssetFolders::For(const std::filesystem::path& contentDir, const std::filesystem::path& generatedDir) {
    AssetFolders folders;
    folders.sprites.push_back(contentDir / "sprites");
    folders.sounds.push_back(contentDir / "sounds");
    // An empty variable counts as unset, otherwise it would add relative "sprites" and "sounds"
    // folders.
    if (const char* extra = std::getenv("FPSGAME_ASSETS"); extra != nullptr && *extra != '\0') {
        folders.sprites.push_back(std::filesystem::path(extra) / "sprites");
        folders.sounds.push_back(std::filesystem::path(extra) / "sounds");
    }
    folders.sprites.push_back(generatedDir / "sprites");
    folders.sounds.push_back(generatedDir / "sounds");
    folders.font = FindFont();
    return folders;
}

std::optional<std::filesystem::path> AssetFolders::FindFont() {
    std::error_code error;
    if (const char* named = std::getenv("FPSGAME_FONT"); named != nullptr && *named != '\0') {
        // A name that is no regular file falls through to the search.
        if (std::filesystem::is_regular_file(named, error)) return std::filesystem::path(named);
    }
    const std::filesystem::path debian = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::is_regular_file(debian, error)) return debian;
    std::vector<std::filesystem::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        roots.push_back(std::filesystem::path(home) / ".local/share/fonts");
        roots.push_back(std::filesystem::path(home) / ".fonts");
    }
    // All roots are tried for DejaVuSans.ttf before any other font is accepted, so one in ~/.fonts
    // beats a different .ttf in /usr/share/fonts.
    for (const bool anyTtf : {false, true}) {
        for (const auto& root : roots) {
            if (auto found = SearchFonts(root, anyTtf)) return found;
        }
    }
    return std::nullopt;
}
