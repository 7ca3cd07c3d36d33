// One refill pass: every hole gets the piece its fall route brings, or a new piece dropped in
// from above the board with the level's odds of magic breakers, countdown bombs, chameleons and
// bring-down items.
#include <algorithm>
#include <optional>
#include <vector>

#include "board/FallRoute.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

void InGameManager::PopuniTablu2() {
    if (teleporteri && !endOfGame) ++popuniTabluBezPoteza;
    if (restarting) return;
    GemScript::moveEnd = true;
    proveriRupe = false;
    if (overTable.size() != static_cast<size_t>(brojKolona)) overTable.assign(brojKolona, 0);

    // A hole whose route the pass could not find among the holes above it (the search has a
    // budget) may find one once these have been filled: one more pass follows once the board has
    // settled, as long as a pass fills something.
    bool filled = false;
    bool skipped = false;
    const auto fill = [&](int x, int y) {
        const size_t moving = brojLopticaKojeSeKrecu.size();
        const std::optional<Cell> emptied = FillHole(x, y);
        (brojLopticaKojeSeKrecu.size() > moving ? filled : skipped) = true;
        return emptied;
    };
    if (teleporteri) {
        // Every second pass asks for one more once the board has settled.
        if (!everyOther) proveriRupe = true;
        everyOther = !everyOther;
        // A piece taken sideways from a cell this pass has already filled leaves a hole the pass
        // will not come back to: one more pass follows once the board has settled.
        std::vector<Cell> visited;
        for (const std::vector<Cell>& chain : _teleportList)
            for (const Cell& cell : chain) {
                visited.push_back(cell);
                const int x = static_cast<int>(cell.x);
                const int y = static_cast<int>(cell.y);
                if (proveriPozicijuUMatrici(x, y)) continue;
                if (const std::optional<Cell> emptied = fill(x, y);
                    emptied && std::find(visited.begin(), visited.end(), *emptied) != visited.end())
                    proveriRupe = true;
            }
    } else {
        for (int y = 0; y < brojVrsta; ++y)
            for (int x = 0; x < brojKolona; ++x)
                if (!proveriPozicijuUMatrici(x, y)) fill(x, y);
    }
    if (filled && skipped) proveriRupe = true;
    overTable.assign(brojKolona, 0);

    if (destroyBombAgain) {
        GemScript* bomb = PieceAt(wherebomb);
        if (bomb) {
            destroyBombAgain = false;
            engine::Log::Line("Revert!!!");
            // Landing again sets off its second explosion.
            if (!bomb->markedForDestroy && bomb->tipLoptice.gemType == GemTypeEnum::Bomb) bomb->LandAgainAt(wherebomb);
        }
    }

    if (destroyAgain) {
        StartRoutine("UnistiPonovo");
    } else {
        proveriLance = true;
        checkForMoves = true;
    }
}

std::optional<InGameManager::Cell> InGameManager::FillHole(int x, int y) {
    const FallRoute route = FindPathToFallRecursion(x, y + 1, 0, 0);
    if (route.deadEnd()) return std::nullopt;
    const Cell hole = CellAt(x, y);
    if (route.newPiece()) {
        const int column = route[0].x;  // NOLINT(bugprone-signed-char-misuse): a small signed cell number
        const int k = ++overTable[column];
        GemScript* piece = NovaLoptica(column, brojVrsta + k - 1);
        if (!piece) return std::nullopt;
        StartFall(*piece, route, hole);
        PaintNewPiece(*piece, x);
        brojLopticaKojeSeKrecu.push_back(piece);
        return std::nullopt;
    }
    GemScript* source = PieceAt(route[0].x, route[0].y);
    if (!source || source->tipLoptice.IsLikeStone()) return std::nullopt;
    StartFall(*source, route, hole);
    // The next hole's search sees the source cell empty; the piece writes its target on landing.
    glavnaMatrica[route[0].x][route[0].y] = nullptr;
    brojLopticaKojeSeKrecu.push_back(source);
    return CellAt(route[0].x, route[0].y);
}

void InGameManager::StartFall(GemScript& piece, const FallRoute& route, Cell hole) const {
    piece.targetPolozajUmatrici = hole;
    route.Waypoints(hole, piece.Path);
    piece.krecemSe = true;
    piece.brzinaKretanja = brzinaPada;
    const Cell first = piece.Path[0];
    piece.smerKretanja = Direction(piece.polozajUmatrici, first);
}

void InGameManager::PaintNewPiece(GemScript& piece, int holeColumn) {
    if (!LevelTypeContainsAny({GameTypes::BringDownTime, GameTypes::BringDownTurns})) {
        PaintOrdinaryPiece(piece);
        return;
    }
    if (BringDownDue(holeColumn)) {
        piece.OfarbajSe(engine::Random::Range(0, brojRazlBoja), std::string("A"));
        bringFromPrevious = 0;
        return;
    }
    PaintOrdinaryPiece(piece);
    ++bringFromPrevious;
}

bool InGameManager::BringDownDue(int holeColumn) {
    if (bringDownNumberToSpawn < 1 || bringDownNumber - bringDownOnScreen < 1) return false;
    const bool startColumn = holeColumn < static_cast<int>(bringDownStartPos.size()) &&
                             bringDownStartPos[static_cast<size_t>(holeColumn)] != -1;
    if (bringDownOnScreen == 0) return startColumn;
    const int s = engine::Random::Range(0, 100);
    return s < bringFromPrevious / 10.0 + 5 - 2.0 * bringDownOnScreen && bringFromPrevious > 30 && startColumn;
}

void InGameManager::PaintOrdinaryPiece(GemScript& piece) {
    const float colours = static_cast<float>(brojRazlBoja);
    // Odds of about rate / (rate + colours).
    const auto roll = [colours](float rate) { return engine::Random::Range(0.0f, rate + colours) >= colours; };
    const auto paint = [&](GemTypeEnum kind) {
        piece.OfarbajSe(engine::Random::Range(0, brojRazlBoja), static_cast<int>(kind));
    };
    if (verovatnocaPadanja != 0 && roll(verovatnocaPadanja)) {
        paint(GemTypeEnum::MagicBreaker);
    } else if (bombDropRate != 0 && bombOnScreen <= 1 && roll(bombDropRate)) {
        paint(GemTypeEnum::KillerBomb);
        if (!piece.CallMethod("ActivateBomb", bombDefault))
            engine::Log::Write("new countdown bomb above column ", piece.polozajUmatrici.x, ": it cannot arm yet");
        if (endOfGame) unarmedRefillBombs.emplace_back(&piece);
    } else if ((chameleonRate != 0 && roll(chameleonRate)) || chameleonRate > 99) {
        paint(GemTypeEnum::Chameleon);
        piece.ActivateChameleon();
    } else {
        paint(GemTypeEnum::Regular);
    }
}
