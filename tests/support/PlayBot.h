#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "level/GameRunState.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

// A player that makes a random valid swap whenever the level allows a move, on the shipped
// level scene run at the headless frame time; it checks the board after every move.
class PlayBot {
public:
    using Cell = InGameManager::Cell;

    explicit PlayBot(uint32_t seed) : random_(seed) { engine::Random::InitState(seed); }

    // Loads "GameScene" for (world, level) in a fresh run; false when the scene or its controller
    // is missing.
    bool Load(int world, int level) {
        GameRunState::Reset();
        InGameManager::LoadWorld = world;
        InGameManager::LoadLevel = level;
        if (!engine::SceneManager::LoadSceneNow("GameScene")) return false;
        root_ = Extensions::Find<InGameManager>("_Root_");
        if (!root_) return false;
        emptyAtStart_.clear();
        for (int c = 0; c < root_->brojKolona; ++c)
            for (int r = 0; r < root_->brojVrsta; ++r)
                if (!root_->PieceAt(c, r)) emptyAtStart_.insert({c, r});
        return true;
    }

    InGameManager& root() const { return *root_; }

    static void Frame() { engine::World::Current().RunFrame(1.0f / 60.0f, {}); }

    // The level takes a move now: moves allowed, nothing moving, no reshuffle or rebuild running.
    bool MayMove() const {
        return InGameManager::potezDozvoljen && !InGameManager::endOfGame &&
               InGameManager::brojLopticaKojeSeKrecu.empty() && !root_->shuffling && !root_->restarting &&
               root_->jumping == 0;
    }

    // Swaps a random pair that is a move, as a press and a drag would; false when there is none.
    bool Move() {
        pairs_.clear();
        for (int c = 0; c < root_->brojKolona; ++c) {
            for (int r = 0; r < root_->brojVrsta; ++r) {
                const Cell a{static_cast<float>(c), static_cast<float>(r)};
                for (const Cell b : {Cell{a.x + 1, a.y}, Cell{a.x, a.y + 1}})
                    if (root_->checkLanac(a, b)) pairs_.push_back({a, b});
            }
        }
        if (pairs_.empty()) return false;
        auto [a, b] = pairs_[std::uniform_int_distribution<size_t>(0, pairs_.size() - 1)(random_)];
        if (std::uniform_int_distribution<int>(0, 1)(random_) == 1) std::swap(a, b);
        if (!root_->selektujemLopticu(a, true)) return false;
        root_->selektujemLopticu(b, false);
        return !InGameManager::potezDozvoljen;
    }

    // Frames until the board rests again (or the level ends); -1 past the bound.
    int Settle(int bound) {
        for (int frames = 1; frames <= bound; ++frames) {
            Frame();
            if (InGameManager::endOfGame || MayMove()) return frames;
        }
        return -1;
    }

    // What is wrong with the board at rest; empty when nothing is.
    std::string Check() const {
        std::ostringstream problems;
        std::set<const GemScript*> seen;
        for (int c = 0; c < root_->brojKolona; ++c) {
            for (int r = 0; r < root_->brojVrsta; ++r) {
                const engine::Ref<GemScript>& entry = root_->glavnaMatrica[c][r];
                const GemScript* piece = entry.get();
                const bool leftEmpty = emptyAtStart_.count({c, r}) > 0;
                // A cleared piece's entry reads empty once the piece is gone, as an empty entry does.
                if (!piece) {
                    if (!leftEmpty && !RefillLeavesEmpty(c, r))
                        problems << " cell " << c << ":" << r << " is empty and the refill would fill it;";
                    continue;
                }
                if (piece->markedForDestroy) problems << " cell " << c << ":" << r << " holds a cleared piece;";
                if (!seen.insert(piece).second) problems << " the piece at " << c << ":" << r << " sits in two cells;";
                if (piece->krecemSe) problems << " the piece at " << c << ":" << r << " is still moving;";
                if (piece->polozajUmatrici != Cell{static_cast<float>(c), static_cast<float>(r)})
                    problems << " the piece at " << c << ":" << r << " thinks it is at " << piece->polozajUmatrici.x
                             << ":" << piece->polozajUmatrici.y << ";";
            }
        }
        for (const engine::Ref<GemScript>& entry : InGameManager::brojLopticaKojeSeKrecu)
            if (!entry) problems << " the moving list refers to a destroyed piece;";
        return problems.str();
    }

private:
    // The refill leaves a hole that no route reaches, or whose route starts at a piece that never falls.
    bool RefillLeavesEmpty(int c, int r) const {
        const std::string route = root_->FindPathToFall3(c, r, 0);
        if (route.find("DEADEND") != std::string::npos) return true;
        if (route.find("NemaLoptice") != std::string::npos) return false;
        int x = -1;
        int y = -1;
        if (std::sscanf(route.c_str(), "%d:%d", &x, &y) != 2) return false;
        const GemScript* source = root_->PieceAt(x, y);
        return source && (!source->tipLoptice.CanDrop() || source->tipLoptice.gemType == GemTypeEnum::Contagious);
    }

    std::mt19937 random_;
    InGameManager* root_ = nullptr;
    std::set<std::pair<int, int>> emptyAtStart_;
    std::vector<std::pair<Cell, Cell>> pairs_;
};
