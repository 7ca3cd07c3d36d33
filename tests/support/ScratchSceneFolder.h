#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "tests/support/EngineFixture.h"

// An engine whose only asset folder is a scratch one, with empty "templates" and "scenes", for
// scene and template files written by a test.
class ScratchSceneFolder : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "gemfall-scenes-XXXXXX").string();
        scratch_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(scratch_ / "templates");
        std::filesystem::create_directories(scratch_ / "scenes");
        engine::Resources::SetSearchPaths({scratch_.string()});
        engine::SceneLoader::ForgetTemplates();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
    // `file` is relative to the folder, e.g. "templates/Piece.xml".
    void Write(const std::string& file, std::string_view text) const {
        std::ofstream(scratch_ / file, std::ios::binary) << text;
    }

private:
    std::filesystem::path scratch_;
};
