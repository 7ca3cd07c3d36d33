#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/AnimationClip.h"
#include "engine/Resources.h"

// A scratch asset folder searched before the shipped assets, for clip files written by a test.
class ClipFolder {
public:
    ClipFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gemfall-clips-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "clips");
        saved_ = engine::Resources::SearchPaths();
        engine::Resources::SetSearchPaths({root_.string(), engine::Resources::ShippedFolder()});
        engine::AnimationClip::ForgetLoaded();
    }
    ~ClipFolder() {
        engine::Resources::SetSearchPaths(saved_);
        engine::AnimationClip::ForgetLoaded();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ClipFolder(const ClipFolder&) = delete;
    ClipFolder& operator=(const ClipFolder&) = delete;

    void Write(std::string_view name, std::string_view text) const {
        std::ofstream(root_ / "clips" / (std::string(name) + ".xml")) << text;
    }

private:
    std::filesystem::path root_;
    std::vector<std::string> saved_;
};
