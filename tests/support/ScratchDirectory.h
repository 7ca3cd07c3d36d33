#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A new empty folder of its own, under the system's temporary one unless another is given,
// removed with everything in it when this goes.
class ScratchDirectory {
public:
    // `tag` names the folder, "gemfall-<tag>-" and six random characters.
    explicit ScratchDirectory(std::string_view tag,
                              const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string pattern = (base / ("gemfall-" + std::string(tag) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder " + pattern);
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};
