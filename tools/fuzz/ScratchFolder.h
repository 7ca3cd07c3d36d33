#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Resources.h"
#include "tests/support/ScratchDirectory.h"

// A private folder for a fuzz program's files, in memory where the system has /dev/shm (saves
// flush to disk), removed when the program ends.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view tag) : folder_("fuzz-" + std::string(tag), Base()) {}

    const std::filesystem::path& root() const { return folder_.path(); }

    // Removes everything inside, keeping the folder.
    void Empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root(), ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }

    // Writes `text` to the file at `relativePath`, creating its folders.
    std::string Write(const std::filesystem::path& relativePath, std::string_view text) const {
        const std::filesystem::path path = root() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return path.string();
    }

private:
    static std::filesystem::path Base() {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
    }
    ScratchDirectory folder_;
};

// The run's scratch folder made the only asset folder, so that files written there are what the
// game's readers find.
inline const ScratchFolder& ScratchAssets(std::string_view tag) {
    static const ScratchFolder folder(tag);
    static const bool searched = (engine::Resources::SetSearchPaths({folder.root().string()}), true);
    static_cast<void>(searched);
    return folder;
}
