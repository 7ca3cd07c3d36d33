#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Resources.h"

// A private folder for a fuzz program's files, in memory where the system has /dev/shm (saves
// flush to disk), removed when the program ends.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view tag) {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (base / ("gemfall-fuzz-" + std::string(tag) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) abort();
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Removes everything inside, keeping the folder.
    void Empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

    // Writes `text` to the file at `relativePath`, creating its folders.
    std::string Write(const std::filesystem::path& relativePath, std::string_view text) const {
        const std::filesystem::path path = root_ / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return path.string();
    }

private:
    std::filesystem::path root_;
};

// The run's scratch folder made the only asset folder, so that files written there are what the
// game's readers find.
inline const ScratchFolder& ScratchAssets(std::string_view tag) {
    static const ScratchFolder folder(tag);
    static const bool searched = (engine::Resources::SetSearchPaths({folder.root().string()}), true);
    static_cast<void>(searched);
    return folder;
}
