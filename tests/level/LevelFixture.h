/*
 * Gives level tests a small scene built around one InGameManager, with its tables and templates
 * written to a scratch folder. SetUp resets the state that outlives a test: preferences, launch
 * arguments, search paths, cached templates, the controller's static level choice and the random
 * seed. A test then writes a table and calls Load, which builds the scene and hands back the
 * controller. Cells and FirstRun turn that controller's board into values that are easy to
 * compare.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/LaunchArguments.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScratchDirectory.h"

// A level scene of the controller, the pieces' parent and the few objects the build touches,
// over tables written to a scratch folder that is searched before the shipped assets.
class LevelFixture : public GameFixture {
protected:
    // The names are tied to the code below: TestEdge and TestSign are the templates SetUp writes,
    // and _Root_ is the object Load looks up. Renaming one side alone breaks the build of the
    // scene.
    static constexpr const char* kScene = R"(<scene>
  <object name="lopticeHolder"/>
  <object name="iviceHolder"/>
  <object name="movesText"><TextMesh text="-"/></object>
  <object name="lineLevel"><SpriteRenderer sprite="line" enabled="false"/></object>
  <object name="DeadHolder0"><SpriteRenderer sprite="dead"/></object>
  <object name="DeadHolder1"><SpriteRenderer sprite="dead"/></object>
  <object name="DeadHolder9"><SpriteRenderer sprite="dead"/></object>
  <object name="DeadHolder10"><SpriteRenderer sprite="dead"/></object>
  <object name="meterPoints" active="false"/>
  <object name="meterCollect" active="false"/>
  <object name="_Root_">
    <InGameManager poeniPunjenje="meterPoints" collectPunjenje="meterCollect" donjaIvice="TestEdge"
                   znakZaDrop="TestSign"
                   Sprites="s0;s1;s2;s3;s4;s5;s6;s7;s8;s9;s10;s11;s12;s13;s14;s15;s16;s17;s18;s19;s20;s21;s22;s23;s24;s25;s26;s27;s28;s29;s30;s31;s32;s33;s34;s35;s36;s37;s38;s39;s40;s41;s42;s43;s44"/>
  </object>
</scene>)";

    void SetUp() override {
        GameFixture::SetUp();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        engine::LaunchArguments::Clear();
        // An output stream does not create folders, and a failed open in WriteFile goes unnoticed,
        // so both folders must exist before the first write.
        std::filesystem::create_directories(scratch_ / "Tables");
        std::filesystem::create_directories(scratch_ / "templates");
        WriteFile("templates/TestEdge.xml", "<template><object name=\"TestEdge\"/></template>");
        WriteFile("templates/TestSign.xml", "<template><object name=\"TestSign\"/></template>");
        // The scratch folder comes first so that a table written by a test wins over a shipped one
        // of the same name.
        engine::Resources::SetSearchPaths({scratch_.path().string(), engine::Resources::ShippedFolder()});
        // Templates loaded by an earlier test came from other search paths, so they are dropped
        // after the paths change.
        engine::SceneLoader::ForgetTemplates();
        InGameManager::LoadWorld = 3;
        InGameManager::LoadLevel = 4;
        InGameManager::startStars = 2;
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::InitState(7);
    }

    void TearDown() override {
        GameFixture::TearDown();
        engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
        engine::SceneLoader::ForgetTemplates();
    }

    void WriteFile(const std::string& relative, std::string_view text) {
        // Binary mode keeps line feeds as given on platforms that would write "\r\n", which
        // matters because the table reader keeps a carriage return as part of the line. The
        // temporary stream closes at the end of the statement, so the file is complete when the
        // call returns.
        std::ofstream(scratch_ / relative, std::ios::binary) << text;
    }
    // The main table of (world, level).
    void WriteTable(int world, int level, std::string_view text) {
        // Levels are numbered through all worlds, twenty to a world: world 3, level 4 gives 4 + 20
        // * 2 = 44, so TableLevel44.txt.
        WriteFile("Tables/TableLevel" + std::to_string(level + 20 * (world - 1)) + ".txt", text);
    }
    void WriteCompanion(int level, std::string_view text) {
        // Takes the level number as it stands, without the world offset of WriteTable.
        WriteFile("Tables/TutorijalTableLevel" + std::to_string(level) + ".txt", text);
    }

    // Builds the small scene for (world, level) at a tier (-1: worked out by the set-up) and
    // returns its controller.
    InGameManager* Load(int world, int level, int tier) {
        // The statics are set before the build because the controller is created inside it. The
        // table must be on disk by then too.
        InGameManager::LoadWorld = world;
        InGameManager::LoadLevel = level;
        InGameManager::startStars = tier;
        engine::SceneLoader::BuildFromText(kScene, "level-test.xml");
        return Extensions::Find<InGameManager>("_Root_");
    }

    // The board dump's rows, top row first, cells split.
    static std::vector<std::vector<std::string>> Cells(const InGameManager& root) {
        // Row 0 of the result is the top of the board, while PieceAt counts rows from the bottom.
        std::vector<std::vector<std::string>> rows;
        std::istringstream text(root.BoardDump());
        for (std::string line; std::getline(text, line) && line != "jelly";) {
            std::istringstream cells(line);
            rows.emplace_back();
            for (std::string cell; cells >> cell;) rows.back().push_back(cell);
        }
        return rows;
    }

    // A colour run of three in a row or a column of the board, as "c:r"; empty when none.
    static std::string FirstRun(const InGameManager& root) {
        // Gives -1 for an empty cell and for colour values from 6 up, so neither can form a run.
        const auto colour = [&](int c, int r) {
            const GemScript* piece = root.PieceAt(c, r);
            if (!piece) return -1;
            const int value = static_cast<int>(piece->tipLoptice.gemColor);
            return value < 6 ? value : -1;
        };
        for (int c = 0; c < root.brojKolona; ++c) {
            for (int r = 0; r < root.brojVrsta; ++r) {
                // Without this skip three empty cells in line would compare equal and be reported.
                const int t = colour(c, r);
                if (t < 0) continue;
                // The lookups at c + 2 and r + 2 pass the board's edge and count on PieceAt giving
                // null there. A row of one colour at (0, 1), (1, 1), (2, 1) yields "0:1".
                if (colour(c + 1, r) == t && colour(c + 2, r) == t) return std::to_string(c) + ":" + std::to_string(r);
                if (colour(c, r + 1) == t && colour(c, r + 2) == t) return std::to_string(c) + ":" + std::to_string(r);
            }
        }
        return "";
    }

    ScratchDirectory scratch_{"level"};
};
