#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/level/LevelFixture.h"

// A small level whose board is painted cell by cell from rows in the `board` dump's format (top
// row first, `..` for no piece). The controller's own frame step is switched off, so the only
// thing that changes the board is the effect under test and the pieces' own frame steps.
class BoardEffectsFixture : public LevelFixture {
protected:
    // The flashes and beam bursts the effects move and play; each burst has its upper half as child 0.
    static constexpr const char* kEffects = R"(
  <object name="Efekti bljesak 1"><ParticleSystem burst="4" loop="false"/></object>
  <object name="Efekti bljesak crna kad pukne"><ParticleSystem burst="4" loop="false"/></object>
  <object name="Efekti bljesak 1.3"><ParticleSystem burst="4" loop="false"/></object>
  <object name="Efekti kamen puca"><ParticleSystem burst="4" loop="false"/></object>
  <object name="Efekti bljesak horizontala1"><ParticleSystem loop="false"/><object name="up"><ParticleSystem loop="false"/></object></object>
  <object name="Efekti bljesak horizontala2"><ParticleSystem loop="false"/><object name="up"><ParticleSystem loop="false"/></object></object>
  <object name="Efekti bljesak horizontala3"><ParticleSystem loop="false"/><object name="up"><ParticleSystem loop="false"/></object></object>
  <object name="Efekti bljesak vertikala1"><ParticleSystem loop="false"/><object name="up"><ParticleSystem loop="false"/></object></object>
  <object name="Efekti bljesak vertikala2"><ParticleSystem loop="false"/><object name="up"><ParticleSystem loop="false"/></object></object>
  <object name="Efekti bljesak vertikala3"><ParticleSystem loop="false"/><object name="up"><ParticleSystem loop="false"/></object></object>
)";

    InGameManager* Board(const std::vector<std::string>& rows, int colours = 6,
                         const std::string& missions = "ScoreInTurns\n100\n200\n300\n20") {
        std::vector<std::vector<std::string>> cells;
        for (const std::string& row : rows) {
            std::istringstream words(row);
            cells.emplace_back();
            for (std::string cell; words >> cell;) cells.back().push_back(cell);
        }
        const size_t width = cells.empty() ? 0 : cells[0].size();
        std::string table =
            std::to_string(width) + "\n" + std::to_string(cells.size()) + "\n" + std::to_string(colours);
        for (const auto& row : cells) {
            table += "\n";
            for (const std::string& cell : row) table += cell == ".." ? 'N' : cell[1];
        }
        WriteTable(3, 4, table + "\n" + missions);
        InGameManager::LoadWorld = 3;
        InGameManager::LoadLevel = 4;
        InGameManager::startStars = 2;
        std::string scene = kScene;
        scene.insert(scene.rfind("</scene>"), kEffects);
        engine::SceneLoader::BuildFromText(scene, "board-effects-test.xml");
        InGameManager* root = Extensions::Find<InGameManager>("_Root_");
        if (!root) return nullptr;
        root->enabled = false;
        // A small board may have no move: the reshuffle the build starts is called off.
        root->StopAllRoutines();
        root->CancelInvoke();
        root->shuffling = false;
        const int height = static_cast<int>(cells.size());
        for (int i = 0; i < height; ++i)
            for (size_t c = 0; c < cells[i].size(); ++c)
                if (cells[i][c] != "..")
                    root->PaintCell(static_cast<int>(c), height - 1 - i, cells[i][c][0], cells[i][c][1]);
        return root;
    }

    // The chain order of every cell, top row first: two digits for a chain member, `..` else.
    static std::string Orders(const InGameManager& root) {
        std::string text;
        for (int r = root.brojVrsta - 1; r >= 0; --r) {
            for (int c = 0; c < root.brojKolona; ++c) {
                if (c > 0) text += ' ';
                const GemScript* piece = root.PieceAt(c, r);
                if (!piece || !piece->lanacUspesan || piece->markedForDestroy) {
                    text += "..";
                    continue;
                }
                const int order = piece->redniBrojUlancu;
                text += order < 10 ? "0" + std::to_string(order) : std::to_string(order);
            }
            text += '\n';
        }
        return text;
    }

    static std::string Lines(const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) text += row + "\n";
        return text;
    }

    static GemScript& At(const InGameManager& root, int c, int r) { return *root.PieceAt(c, r); }
    static InGameManager::Cell CellAt(int c, int r) { return {static_cast<float>(c), static_cast<float>(r)}; }

    // Runs frames until the moving list is empty (chain members removed), at most `bound`.
    static int Settle(int bound = 400) {
        int frames = 0;
        while (!InGameManager::brojLopticaKojeSeKrecu.empty() && frames < bound) {
            Step();
            ++frames;
        }
        Step();
        return frames;
    }
};
