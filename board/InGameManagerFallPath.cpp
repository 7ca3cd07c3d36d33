// The fall search: which piece fills a hole and by which route, straight down, sideways past
// blocking pieces, through pass-through cells and through teleporters.
#include "board/FallRoute.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

// Every step that recurses spends 1 to 3 of it; a route longer than this is a dead end.
constexpr int kFallSearchBudget = 16;

bool IsPassThrough(const GemScript& piece) { return piece.tipLoptice.gemType == GemTypeEnum::DeadMoveThrough; }

}  // namespace

std::string InGameManager::TeleporterKey(int column, int row) {
    const bool digits = column >= 0 && column < 10 && row >= 0 && row < 10;
    return std::to_string(column) + (digits ? "" : ":") + std::to_string(row);
}

const TeleporterClass* InGameManager::TeleporterAt(int column, int row) const {
    if (!teleporteri || teleporteri->empty()) return nullptr;
    const auto found = teleporteri->find(TeleporterKey(column, row));
    return found == teleporteri->end() ? nullptr : &found->second;
}

std::string InGameManager::FindPathToFall3(int indKol, int vrstaIznad, int /*pathN*/) const {
    return FindPathToFallRecursion(indKol, vrstaIznad + 1, 0, 0).Text();
}

// One step: the cell (indKol, vrstaIznad) as the supplier of the cell below it, the target.
FallRoute InGameManager::FindPathToFallRecursion(int indKol, int vrstaIznad, int noLeftRight, int total) const {
    if (total >= kFallSearchBudget) return FallRoute::DeadEnd();
    const int x = indKol;
    const int v = vrstaIznad;
    if (v >= brojVrsta) {
        const TeleporterClass* link = TeleporterAt(x, v - 1);
        if (!link) return FallRoute::NewPiece(x, v - 1);
        const GemScript* entry = PieceAt(link->x1, link->y1);
        if (entry && entry->tipLoptice.IsLikeStone()) return FallRoute::DeadEnd();
        const int from = entry ? link->y1 : link->y1 + 1;
        return ThroughTeleporter(FindPathToFallRecursion(link->x1, from, 0, total + 1), x, v - 1);
    }
    if (proveriPozicijuUMatrici(x, v)) {
        const GemScript& piece = *PieceAt(x, v);
        if (IsPassThrough(piece)) return FindPathToFallRecursion(x, v + 1, 0, total + 1).Append(x, v);
        if (!piece.tipLoptice.IsLikeStone()) return FallRoute::Source(x, v);
        if (const TeleporterClass* link = TeleporterAt(x, v - 1))
            return ThroughTeleporter(FindPathToFallRecursion(link->x1, link->y1, 0, total + 1), x, v - 1);
        if (noLeftRight == 1) return FallRoute::DeadEnd();
        return FallSideways(x, v, total, {1, 2, 1, 2});
    }
    FallRoute up = FindPathToFallRecursion(x, v + 1, 0, total + 1);
    up.Append(x, v);
    if (!up.deadEnd()) return up;
    if (const TeleporterClass* link = TeleporterAt(x, v - 1))
        return ThroughTeleporter(FindPathToFallRecursion(link->x1, link->y1, 0, total + 2), x, v - 1);
    if (noLeftRight == 1) return up;
    return FallSideways(x, v, total, {2, 3, 2, 3});
}

// The route from a teleporter's entry, carried on out of its exit; a route that has already
// come out of this exit would go round in a loop.
FallRoute InGameManager::ThroughTeleporter(FallRoute route, int exitColumn, int exitRow) {
    if (route.PassedExit(exitColumn, exitRow)) return FallRoute::DeadEnd();
    route.AppendTeleport(exitColumn, exitRow);
    return route;
}

// From the right neighbour's column first, from the left when the right has none, or when the
// right one's route arrives through a teleporter that carried it rightwards.
FallRoute InGameManager::FallSideways(int x, int v, int total, FallCosts costs) const {
    const bool hasRight = x + 1 < brojKolona;
    if (hasRight) {
        FallRoute right = FindPathToFallRecursion(x + 1, v, 1, total + costs.right);
        if (!right.deadEnd()) {
            if (right.HasTeleport() && CheckDirection(right) && x >= 1) {
                FallRoute left = FindPathToFallRecursion(x - 1, v, 1, total + costs.leftAfterDirection);
                // No way from the left after all: the right one's route still fills the hole.
                if (!left.deadEnd()) return left.Append(x, v);
            }
            return right.Append(x, v);
        }
    }
    if (x >= 1) {
        FallRoute left =
            FindPathToFallRecursion(x - 1, v, 1, total + (hasRight ? costs.leftAfterRight : costs.leftAlone));
        if (!left.deadEnd()) return left.Append(x, v);
    }
    return FallRoute::DeadEnd();
}

bool InGameManager::CheckDirection(const FallRoute& str) {
    for (int i = str.size() - 2; i >= 1; --i)
        if (str[i].kind == FallRoute::Kind::Teleport) return str[i - 1].x < str[i + 1].x;
    return false;
}
