#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/EnumNames.h"
#include "board/SwapGrid.h"
#include "engine/GameObject.h"
#include "engine/Invariant.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/ResetEngine.h"
#include "engine/SceneManager.h"
#include "engine/TextParse.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "level/GameRunState.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "services/ProgressKeys.h"

// A player that makes a valid swap whenever the level allows a move, on the shipped level scene
// run at the headless frame time; it checks the board after every move. The random player takes
// any valid swap; the greedy one the swap whose runs would clear the most, ties at random.
class PlayBot {
public:
    using Cell = InGameManager::Cell;
    enum class Strategy { Random, Greedy };

    explicit PlayBot(uint32_t seed, Strategy strategy = Strategy::Random) : random_(seed), strategy_(strategy) {
        engine::Random::InitState(seed);
    }

    // A fresh process state for one play outside the test binary: a new engine, no saved
    // settings but the level open, the log quiet.
    static void FreshRun(int world, int level) {
        engine::ResetEngine();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        GameRunState::Reset();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        engine::PrefsStore::SetInt(ProgressKeys::StarKey(world, level), 0);
    }

    // Loads "GameScene" for (world, level) in a fresh run; false when the scene or its controller
    // is missing.
    bool Load(int world, int level) {
        brokenAtLoad_ = engine::Invariant::BrokenCount();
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

    // The level takes a move now: the same test a player's press and drag meet.
    bool MayMove() const { return root_->TakesSwap(); }

    // Swaps a random pair that is a move, as a press and a drag would; false when there is none.
    bool Move() {
        pairs_.clear();
        grid_.Read(*root_);
        for (int c = 0; c < root_->brojKolona; ++c) {
            for (int r = 0; r < root_->brojVrsta; ++r) {
                const Cell a{static_cast<float>(c), static_cast<float>(r)};
                for (const Cell b : {Cell{a.x + 1, a.y}, Cell{a.x, a.y + 1}})
                    if (grid_.IsMove(a, b)) pairs_.push_back({a, b});
            }
        }
        if (pairs_.empty()) return false;
        if (strategy_ == Strategy::Greedy) KeepBestPairs();
        auto [a, b] = pairs_[std::uniform_int_distribution<size_t>(0, pairs_.size() - 1)(random_)];
        if (std::uniform_int_distribution<int>(0, 1)(random_) == 1) std::swap(a, b);
        root_->firsClick = true;  // the press a player's swap starts with: a clock level's clock runs
        if (!root_->selektujemLopticu(a, true)) return false;
        root_->selektujemLopticu(b, false);
        return !InGameManager::potezDozvoljen;
    }

    // How a play to its end went.
    struct Outcome {
        bool ended = false;  // the level ended (won or failed) within the bounds
        bool won = false;
        int moves = 0;
        std::string problem;  // what went wrong: a stall, a broken board; empty when nothing did
    };

    // Plays the loaded level until it ends, or the moves reach moveBound: a move whenever the
    // level takes one, each settled within settleBound frames and, with checkBoard, checked.
    // idleBound caps the frames spent waiting for a move in all.
    Outcome PlayToEnd(int moveBound, int settleBound, int idleBound, bool checkBoard) {
        Outcome outcome;
        int idle = 0;
        // Invariants the game broke since the level began to load, as a problem of the move under way.
        const auto brokeNow = [&] {
            const int now = engine::Invariant::BrokenCount();
            if (!checkBoard || now == brokenAtLoad_) return false;
            outcome.problem = (outcome.moves == 0 ? std::string("before the first move")
                                                  : "during move " + std::to_string(outcome.moves)) +
                              ": " + std::to_string(now - brokenAtLoad_) + " invariants broke";
            return true;
        };
        while (!InGameManager::endOfGame && outcome.moves < moveBound) {
            if (brokeNow()) return outcome;
            if (!MayMove() || !Move()) {
                if (++idle >= idleBound) {
                    outcome.problem = "no move was allowed for " + std::to_string(idleBound) + " frames";
                    return outcome;
                }
                Frame();
                continue;
            }
            ++outcome.moves;
            const bool rests = Settle(settleBound) >= 0;
            if (brokeNow()) return outcome;
            if (!rests) {
                outcome.problem = "move " + std::to_string(outcome.moves) + " did not come to rest;" + StillMoving();
                return outcome;
            }
            if (checkBoard && !InGameManager::endOfGame) {
                outcome.problem = Check();
                if (!outcome.problem.empty()) {
                    outcome.problem = "after move " + std::to_string(outcome.moves) + ":" + outcome.problem;
                    return outcome;
                }
            }
        }
        brokeNow();
        outcome.ended = InGameManager::endOfGame;
        outcome.won = root_->win;
        return outcome;
    }

    // Frames until the board rests again (or the level ends); -1 past the bound.
    int Settle(int bound) {
        for (int frames = 1; frames <= bound; ++frames) {
            Frame();
            if (InGameManager::endOfGame || MayMove()) return frames;
        }
        return -1;
    }

    // Frames until the moving list empties after the level ended; -1 past the bound.
    static int DrainMovingList(int bound) {
        for (int frames = 0; frames <= bound; ++frames, Frame())
            if (InGameManager::brojLopticaKojeSeKrecu.empty()) return frames;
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
        // Jelly lies in its own layer under the pieces.
        for (const auto& column : root_->jellyMatrica)
            for (const engine::Ref<GemScript>& jelly : column) seen.insert(jelly.get());
        CheckStrays(seen, problems);
        CheckCounts(problems);
        return problems.str();
    }

private:
    // The pieces on the moving list: kind, the cell each thinks it is in and whether it moves.
    static std::string StillMoving() {
        std::ostringstream list;
        for (const engine::Ref<GemScript>& entry : InGameManager::brojLopticaKojeSeKrecu) {
            if (!entry) {
                list << " a destroyed piece is on the moving list;";
                continue;
            }
            list << " " << ToString(entry->tipLoptice.gemType) << " at " << entry->polozajUmatrici.x << ":"
                 << entry->polozajUmatrici.y << (entry->krecemSe ? " moving" : " standing")
                 << " is on the moving list;";
        }
        return list.str();
    }

    // Every live piece of the level stands in a cell of the grid or of the jelly layer.
    static void CheckStrays(const std::set<const GemScript*>& inGrid, std::ostringstream& problems) {
        int strays = 0;
        std::ostringstream kinds;
        GemScript::ForEach([&](const GemScript& piece) {
            if (piece.markedForDestroy || piece.gameObject().destroyPending() || inGrid.count(&piece) > 0) return;
            kinds << (strays++ == 0 ? "" : ", ") << ToString(piece.tipLoptice.gemType) << " at "
                  << piece.polozajUmatrici.x << ":" << piece.polozajUmatrici.y;
        });
        if (strays > 0) problems << " " << strays << " live pieces are in no cell (" << kinds.str() << ");";
    }

    // The counts the level keeps against the board: every countdown bomb counted once and ticked
    // by one handler, every colour bomb counted once.
    void CheckCounts(std::ostringstream& problems) const {
        int bombs = 0;
        int colourBombs = 0;
        root_->ForEachLivePiece([&](const GemScript& piece, Cell) {
            const GemTypeEnum kind = piece.tipLoptice.gemType;
            if (kind == GemTypeEnum::KillerBomb || kind == GemTypeEnum::FrozenKillerBomb) ++bombs;
            if (kind == GemTypeEnum::SpecialSuper) ++colourBombs;
        });
        if (root_->bombOnScreen != bombs)
            problems << " bombOnScreen is " << root_->bombOnScreen << " for " << bombs << " countdown bombs;";
        if (InGameManager::EndOfMove.size() != static_cast<size_t>(bombs))
            problems << " EndOfMove has " << InGameManager::EndOfMove.size() << " handlers for " << bombs
                     << " countdown bombs;";
        if (root_->numberOfSpecial != colourBombs)
            problems << " numberOfSpecial is " << root_->numberOfSpecial << " for " << colourBombs << " colour bombs;";
    }

    // Keeps the pairs whose swap would clear the most.
    void KeepBestPairs() {
        int best = -1;
        size_t kept = 0;
        for (const auto& pair : pairs_) {
            const int value = SwapValue(pair.first, pair.second);
            if (value < best) continue;
            if (value > best) {
                best = value;
                kept = 0;
            }
            pairs_[kept++] = pair;
        }
        pairs_.resize(kept);
    }

    // What a swap would clear at once: the pieces of the runs through both cells, more for the
    // longer runs that leave a special and for special pieces set off; a swap of two specials most.
    int SwapValue(Cell a, Cell b) const {
        const GemScript* pa = root_->PieceAt(a);
        const GemScript* pb = root_->PieceAt(b);
        const auto special = [](const GemScript* p) {
            const GemTypeEnum t = p->tipLoptice.gemType;
            return t == GemTypeEnum::SpecialVertical || t == GemTypeEnum::SpecialHorizontal || t == GemTypeEnum::Bomb ||
                   t == GemTypeEnum::SpecialSuper;
        };
        if (special(pa) && special(pb)) return 100;
        if (pa->tipLoptice.gemType == GemTypeEnum::SpecialSuper || pb->tipLoptice.gemType == GemTypeEnum::SpecialSuper)
            return 60;
        return RunValue(b, a, pa->tipLoptice.gemColor, special(pa)) +
               RunValue(a, b, pb->tipLoptice.gemColor, special(pb));
    }

    // The runs a piece of that colour makes at cell `to`, come from the neighbour `from`.
    int RunValue(Cell to, Cell from, GemColorEnum colour, bool special) const {
        if (colour == GemColorEnum::White || colour == GemColorEnum::Black) return 0;
        const int x = static_cast<int>(to.x), y = static_cast<int>(to.y);
        const auto same = [&](int c, int r) {
            if (Cell{static_cast<float>(c), static_cast<float>(r)} == from) return false;
            const GemScript* p = root_->PieceAt(c, r);
            return p && !p->markedForDestroy && p->tipLoptice.gemColor == colour &&
                   p->tipLoptice.gemType != GemTypeEnum::Jumper;
        };
        const auto reach = [&](int dx, int dy) {
            int n = 0;
            while (same(x + dx * (n + 1), y + dy * (n + 1))) ++n;
            return n;
        };
        const int row = 1 + reach(1, 0) + reach(-1, 0);
        const int column = 1 + reach(0, 1) + reach(0, -1);
        int value = 0;
        for (const int run : {row, column})
            if (run >= 3) value += run + (run >= 5 ? 10 : run == 4 ? 5 : 0);
        if (row >= 3 && column >= 3) value += 7;
        if (value > 0 && special) value += 8;
        return value;
    }

    // The refill leaves a hole that no route reaches, or whose route starts at a piece that never falls.
    bool RefillLeavesEmpty(int c, int r) const {
        const std::string route = root_->FindPathToFall3(c, r, 0);
        if (route.find("DEADEND") != std::string::npos) return true;
        if (route.find("NemaLoptice") != std::string::npos) return false;
        // The route's first cell, "x:y", is where the refill comes from.
        const std::vector<std::string_view> cell =
            engine::SplitViews(std::string_view(route).substr(0, route.find('|')), ':');
        const std::optional<int> x = cell.size() == 2 ? engine::ParseSignedInt(cell[0]) : std::nullopt;
        const std::optional<int> y = cell.size() == 2 ? engine::ParseSignedInt(cell[1]) : std::nullopt;
        if (!x || !y) return false;
        const GemScript* source = root_->PieceAt(*x, *y);
        return source && (!source->tipLoptice.CanDrop() || source->tipLoptice.gemType == GemTypeEnum::Contagious);
    }

    std::mt19937 random_;
    Strategy strategy_;
    InGameManager* root_ = nullptr;
    std::set<std::pair<int, int>> emptyAtStart_;
    int brokenAtLoad_ = 0;
    std::vector<std::pair<Cell, Cell>> pairs_;
    SwapGrid grid_;
};
