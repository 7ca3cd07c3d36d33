/*
 * Builds two candidate asset paths from the program's folder and picks the first that is a
 * directory on disk.
 */
#include "app/ShippedAssets.h"

#include <SDL.h>

#include <filesystem>

#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

std::string ProgramBase() {
    // SDL passes ownership of the string, so it is copied and then freed.
    if (char* base = SDL_GetBasePath()) {
        std::string folder = base;
        SDL_free(base);
        return folder;
    }
    return engine::Resources::ProgramFolder();
}

}  // namespace

std::vector<std::string> ShippedAssets::Candidates(const std::string& base) {
    const fs::path folder(base);
    // Normalising works on the text alone: "/usr/bin/" gives "/usr/share/gemfall/assets".
    return {(folder / "assets").lexically_normal().string(),
            (folder / ".." / "share" / "gemfall" / "assets").lexically_normal().string()};
}

std::optional<std::string> ShippedAssets::Find(std::vector<std::string>& tried) {
    tried = Candidates(ProgramBase());
    std::error_code error;
    // With an error code, a path that cannot be examined is skipped instead of throwing.
    for (const std::string& candidate : tried)
        if (fs::is_directory(candidate, error)) return candidate;
    return std::nullopt;
}
