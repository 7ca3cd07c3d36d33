/*
 * Points the engine's resource search at a temporary folder for as long as the object lives, then
 * puts back the paths that stood before.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/AnimationClip.h"
#include "engine/Resources.h"
#include "tests/support/ScratchDirectory.h"

// A scratch asset folder searched before the shipped assets, for clip files written by a test.
class ClipFolder {
public:
    ClipFolder() : root_("clips") {
        std::filesystem::create_directories(root_ / "clips");
        saved_ = engine::Resources::SearchPaths();
        engine::Resources::SetSearchPaths({root_.path().string(), engine::Resources::ShippedFolder()});
        // Clips loaded earlier are dropped, so that the next load of a name goes through the new
        // paths.
        engine::AnimationClip::ForgetLoaded();
    }
    ~ClipFolder() {
        // The destructor's body runs before root_ is destroyed, so the old paths are back first.
        engine::Resources::SetSearchPaths(saved_);
        engine::AnimationClip::ForgetLoaded();
    }
    ClipFolder(const ClipFolder&) = delete;
    ClipFolder& operator=(const ClipFolder&) = delete;

    void Write(std::string_view name, std::string_view text) const {
        std::ofstream(root_ / "clips" / (std::string(name) + ".xml")) << text;
    }

private:
    ScratchDirectory root_;
    std::vector<std::string> saved_;
};
