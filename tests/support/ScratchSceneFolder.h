#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDirectory.h"

// An engine whose only asset folder is a scratch one, with empty "templates" and "scenes", for
// scene and template files written by a test.
class ScratchSceneFolder : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(scratch_ / "templates");
        std::filesystem::create_directories(scratch_ / "scenes");
        engine::Resources::SetSearchPaths({scratch_.path().string()});
        engine::SceneLoader::ForgetTemplates();
    }
    // `file` is relative to the folder, e.g. "templates/Piece.xml".
    void Write(const std::string& file, std::string_view text) const {
        std::ofstream(scratch_ / file, std::ios::binary) << text;
    }

private:
    ScratchDirectory scratch_{"scenes"};
};
