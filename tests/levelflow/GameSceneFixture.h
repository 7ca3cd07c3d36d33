#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/LaunchArguments.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "engine/headless/Dumps.h"
#include "engine/headless/Script.h"
#include "engine/headless/ScriptPlayer.h"
#include "frontend/Extensions.h"
#include "frontend/Input.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayBot.h"
#include "tests/support/QuietLevel.h"
#include "tests/support/ScratchDirectory.h"

// The shipped level scene over level tables written to a scratch folder that is searched before
// the shipped assets, played frame by frame as the headless runner does, with a script.
class GameSceneFixture : public GameFixture, public QuietLevel {
protected:
    // A board dump with the kind letters only: new pieces take random colours.
    static std::string Kinds(const std::string& board) {
        std::istringstream lines(board);
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream cells(line);
            std::string row;
            for (std::string cell; cells >> cell;) row += (row.empty() ? "" : " ") + cell.substr(1);
            out += row + "\n";
        }
        return out;
    }
    void SetUp() override {
        GameFixture::SetUp();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        // A player who has met every kind of goal: the one-time tutorials stay away.
        for (const char* key : kOneTimeTutorialKeys) engine::PrefsStore::SetInt(key, 1);
        engine::LaunchArguments::Clear();
        engine::InputState::Reset();
        engine::Screen::Reset();
        std::filesystem::create_directories(scratch_ / "Tables");
        engine::Resources::SetSearchPaths({scratch_.path().string(), engine::Resources::ShippedFolder()});
        engine::SceneLoader::ForgetTemplates();
        engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
        engine::Random::InitState(11);
    }

    void TearDown() override {
        GameFixture::TearDown();
        engine::InputState::Reset();
        engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
        engine::SceneLoader::ForgetTemplates();
    }

    // Loads "GameScene" for (world, level) with that table and runs its first frame.
    InGameManager* Load(int world, int level, const std::string& table) {
        std::ofstream(scratch_ / ("Tables/TableLevel" + std::to_string(level + 20 * (world - 1)) + ".txt"),
                      std::ios::binary)
            << table;
        InGameManager::LoadWorld = world;
        InGameManager::LoadLevel = level;
        if (!engine::SceneManager::LoadSceneNow("GameScene")) return nullptr;
        if (!engine::GameObject::Find("Input")) engine::GameObject::Create("Input")->AddComponent<Input>();
        root = Extensions::Find<InGameManager>("_Root_");
        return root;
    }

    // Repaints every cell, top row first: colour letter then kind letter, ".." leaves a cell.
    void Paint(const std::vector<std::string>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            std::istringstream cells(rows[i]);
            int column = 0;
            for (std::string cell; cells >> cell; ++column) {
                if (cell == "..") continue;
                const int row = static_cast<int>(rows.size() - 1 - i);
                ASSERT_TRUE(root->PaintCell(column, row, cell[0], cell[1])) << cell << " at " << column << ":" << row;
            }
        }
    }

    // Runs frames as the headless runner does, with a script; the dumps it asks for are returned.
    std::string Play(const std::string& script, int frames) {
        engine::ScriptPlayer player(engine::Script::Parse(script, "test-script.txt"));
        std::ostringstream out;
        for (int i = 0; i < frames; ++i) {
            engine::World::Current().RunFrame(1.0f / 60.0f, {[&] {
                                                                 engine::InputState::BeginFrame();
                                                                 player.BeforeFrame(engine::Time::frameCount);
                                                             },
                                                             {}});
            player.AfterFrame(engine::Time::frameCount, out);
        }
        return out.str();
    }

    // One block of dump output, without its header; empty when there is none.
    static std::string Block(const std::string& dumps, std::string_view what, int64_t frame) {
        const std::string header = "== " + std::string(what) + " @" + std::to_string(frame) + "\n";
        const size_t start = dumps.find(header);
        if (start == std::string::npos) return "";
        const size_t body = start + header.size();
        const size_t end = dumps.find("\n== ", body);
        return dumps.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
    }

    // One line "name=value" of a state block.
    static std::string StateValue(const std::string& state, std::string_view name) {
        std::istringstream lines(state);
        for (std::string line; std::getline(lines, line);)
            if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=')
                return line.substr(name.size() + 1);
        return "";
    }

    // The rows of a board block, top row first.
    static std::string Rows(const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) text += row + "\n";
        return text;
    }

    // The text a named text object shows.
    static std::string TextOf(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        auto* mesh = object ? object->GetComponent<engine::TextMesh>() : nullptr;
        return mesh ? mesh->text : "<missing " + std::string(name) + ">";
    }

    GemScript* At(int column, int row) const { return root->PieceAt(column, row); }

    // The quiet board with some cells repainted ({column, row, "XY"}), loaded and settled.
    struct QuietCell {
        int column, row;
        std::string paint;
    };
    void StartQuiet(const std::vector<QuietCell>& cells) {
        ASSERT_NE(Load(3, 3, QuietTable()), nullptr);
        std::vector<std::string> board = kQuietBoard;
        for (const QuietCell& c : cells)
            board[static_cast<size_t>(4 - c.row)].replace(3 * static_cast<size_t>(c.column), 2, c.paint);
        Paint(board);
        Play("", 2);
        ASSERT_TRUE(InGameManager::potezDozvoljen);
    }

    // Drags one cell onto another, as a player does; the drag takes four frames.
    void Drag(int c1, int r1, int c2, int r2) {
        Play("at " + std::to_string(engine::Time::frameCount + 1) + " drag cell " + std::to_string(c1) + " " +
                 std::to_string(r1) + " cell " + std::to_string(c2) + " " + std::to_string(r2) + "\n",
             4);
    }

    std::string State(std::string_view name) const { return StateValue(root->StateDump(), name); }

    // Live pieces of that kind on the board.
    int CountKind(GemTypeEnum kind) const {
        int count = 0;
        root->ForEachLivePiece(
            [&](const GemScript& piece, InGameManager::Cell) { count += piece.tipLoptice.gemType == kind; });
        return count;
    }

    // Makes a piece a chain member of that order, as the chain finders do.
    static void MakeChainMember(GemScript& piece, int order) {
        piece.krecemSe = true;
        piece.lanacUspesan = true;
        piece.vecProverena = true;
        piece.redniBrojUlancu = order;
        InGameManager::brojLopticaKojeSeKrecu.push_back(&piece);
    }

    inline static const char* const kOneTimeTutorialKeys[] = {"tutorijalSpecijalne", "tutorijalRakete",
                                                              "tutorijalBalance", "tutorijalDig", "tutorijalJump"};

    InGameManager* root = nullptr;
    ScratchDirectory scratch_{"move"};
};
