// The swapped pair, resolved once both pieces have landed: two specials combined go to their
// combination; any other pair is judged by the runs through the two swapped cells, whose L and
// T shapes and long runs leave specials on fixed cells.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Cell = InGameManager::Cell;
using Cells = std::vector<Cell>;
using Kind = GemTypeEnum;

namespace {

constexpr int kSwapSixOrMore = 1000;

// What the walks of one swap share: the chain order and the specials handed on to a later cell.
struct SwapWalk {
    InGameManager& root;
    Cell first;
    Cell second;
    int order = 0;
    bool pendingColourBomb = false;
    bool pendingSmallSpecial = false;

    void Take(GemScript& piece) { root.TakeAsChainMember(piece, order++); }

    int Points(const Cells& row, const Cells& column) const {
        int sum = 0;
        for (const Cells* cells : {&row, &column})
            for (const Cell cell : *cells)
                if (const GemScript* piece = root.PieceAt(cell); piece && !piece->markedForDestroy)
                    sum += piece->pointValue;
        return sum;
    }

    // The column run's pieces not yet taken, all but the crossing.
    void TakeColumn(const Cells& column, Cell crossing) {
        for (const Cell cell : column) {
            GemScript* piece = root.PieceAt(cell);
            if (piece && !piece->markedForDestroy && !piece->vecProverena && !(cell == crossing)) Take(*piece);
        }
    }

    // The colour bomb's cell: an already special piece is taken and hands it on to the next cell.
    void ColourBombOn(GemScript& piece) {
        pendingColourBomb = IsAnySpecial(piece.tipLoptice);
        if (pendingColourBomb)
            Take(piece);
        else
            piece.switchToSpecial();
    }

    void SixPlus(const Cells& row, const Cells& column, size_t shared);
    void FiveCells(const Cells& row, const Cells& column, size_t shared, bool secondRow);
    void Straight(const Cells& run);
};

// The run through a cell along its row or its column, left to right or bottom to top.
Cells RunThrough(const InGameManager& root, Cell cell, bool alongRow, const Gem& gem) {
    Cells run{cell};
    const int x = static_cast<int>(cell.x);
    const int y = static_cast<int>(cell.y);
    if (alongRow) {
        root.PronadjiLanacRecursive(x + 1, y, 1, true, gem, run);
        root.PronadjiLanacRecursive(x - 1, y, -1, true, gem, run);
    } else {
        root.PronadjiLanacRecursive(x, y + 1, 1, false, gem, run);
        root.PronadjiLanacRecursive(x, y - 1, -1, false, gem, run);
    }
    return run;
}

void SortRun(Cells& run) {
    if (run.size() < 3) return;
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        size_t m = i;
        for (size_t j = i + 1; j < run.size(); ++j) {
            if (run[j].x < run[m].x) m = j;
            if (run[j].y < run[m].y) m = j;
        }
        std::swap(run[i], run[m]);
    }
}

// An L or T of six cells or more: a colour bomb on the shared cell, or on the next cell of the
// row run when that one already holds a special.
void SwapWalk::SixPlus(const Cells& row, const Cells& column, size_t shared) {
    for (size_t i = 0; i < row.size(); ++i) {
        GemScript* piece = root.PieceAt(row[i]);
        if (!piece || piece->markedForDestroy) continue;
        if (i == shared || pendingColourBomb) {
            ColourBombOn(*piece);
            root.AddPoints(row[i], Points(row, column), piece->tipLoptice.VratiBoju(), true, true);
        } else if (!piece->vecProverena) {
            Take(*piece);
        }
    }
    TakeColumn(column, row[shared]);
}

// An L or T of five cells: a bomb on the shared cell; when that one already holds a special,
// on the next cell of the row run, or on the one before it at the end of the run.
void SwapWalk::FiveCells(const Cells& row, const Cells& column, size_t shared, bool secondRow) {
    engine::Log::Write(5555);
    for (size_t i = 0; i < row.size(); ++i) {
        GemScript* piece = root.PieceAt(row[i]);
        if (!piece) continue;
        if (i == shared || pendingSmallSpecial) {
            if (secondRow) engine::Log::Write("NapravioBombu222");
            Cell at = row[i];
            GemScript* scored = piece;
            if (IsAnySpecial(piece->tipLoptice)) {
                piece->krecemSe = true;
                piece->lanacUspesan = true;
                piece->vecProverena = true;
                piece->redniBrojUlancu = order;
                if (i + 1 == row.size()) {
                    // The special is removed by its flags alone; the bomb goes to the cell before it.
                    if (GemScript* before = root.PieceAt(row[i - 1])) {
                        before->redniBrojUlancu = order + 1;
                        before->switchToBomb();
                        at = row[i - 1];
                        scored = before;
                    }
                    order += 2;
                } else {
                    InGameManager::brojLopticaKojeSeKrecu.emplace_back(piece);
                    ++order;
                    pendingSmallSpecial = true;
                }
            } else {
                if (secondRow) engine::Log::Write("NapravioBombu");
                piece->switchToBomb();
                pendingSmallSpecial = false;
            }
            root.AddPoints(at, Points(row, column), scored->tipLoptice.VratiBoju(), true, true);
        } else if (!piece->vecProverena) {
            Take(*piece);
        }
    }
    TakeColumn(column, row[shared]);
}

// A straight run through a swapped cell: a colour bomb on the third cell of five or more, a
// striped piece on the swapped cell of a run of four.
void SwapWalk::Straight(const Cells& run) {
    const size_t length = run.size();
    GemTint tint;
    int sum = 0;
    for (const Cell cell : run)
        if (const GemScript* piece = root.PieceAt(cell); piece && !piece->markedForDestroy) {
            tint = piece->tipLoptice.VratiBoju();
            sum += piece->pointValue;
        }
    root.AddPoints(run[length / 2], sum, tint, true, true);
    for (size_t i = 0; i < length; ++i) {
        GemScript* piece = root.PieceAt(run[i]);
        if (!piece) continue;
        const bool swapped = run[i] == first || run[i] == second;
        if ((length > 4 && i == 2) || pendingColourBomb) {
            ColourBombOn(*piece);
        } else if ((length == 4 && swapped) || pendingSmallSpecial) {
            if (IsAnySpecial(piece->tipLoptice)) {
                Take(*piece);
                pendingSmallSpecial = true;
                pendingColourBomb = false;
            } else {
                // Along the swap: a row stripe after a swap along a row, a column stripe otherwise.
                if (first.x != second.x)
                    piece->switchToSpecialHorizontal();
                else
                    piece->switchToSpecialVertical();
                pendingSmallSpecial = false;
                pendingColourBomb = false;
            }
        } else if (!piece->vecProverena) {
            Take(*piece);
        }
    }
}

void ResolveSwapRuns(InGameManager& root, Cell first, Cell second, const Gem& a, const Gem& b) {
    Cells rowA = RunThrough(root, first, true, a);
    Cells columnA = RunThrough(root, first, false, a);
    Cells rowB = RunThrough(root, second, true, b);
    Cells columnB = RunThrough(root, second, false, b);
    for (Cells* run : {&rowA, &rowB, &columnA, &columnB}) SortRun(*run);

    SwapWalk walk{root, first, second};
    const std::array<std::pair<Cells*, Cells*>, 4> shapes{
        {{&rowA, &columnA}, {&rowA, &columnB}, {&rowB, &columnA}, {&rowB, &columnB}}};
    for (size_t pair = 0; pair < shapes.size(); ++pair) {
        Cells& row = *shapes[pair].first;
        Cells& column = *shapes[pair].second;
        const int r = InGameManager::CheckLOrT(row, column);
        if (r == InGameManager::kNoShape) continue;
        if (r >= kSwapSixOrMore)
            walk.SixPlus(row, column, static_cast<size_t>(r - kSwapSixOrMore));
        else
            walk.FiveCells(row, column, static_cast<size_t>(r), pair >= 2);
        row.clear();
        column.clear();
    }
    for (const Cells* run : {&rowB, &columnB, &columnA, &rowA})
        if (run->size() >= 3) walk.Straight(*run);
}

}  // namespace

void InGameManager::PronadjiLanceSmall(Cell selekcija, Cell selekcija2) {
    proveriLanceSmall = false;
    if ((selekcija - selekcija2).magnitude() == 1.0f) {
        // An empty cell stands in as a piece that matches nothing and combines with nothing.
        const auto gemIn = [this](Cell cell) {
            const GemScript* piece = PieceAt(cell);
            return piece ? piece->tipLoptice : Gem(GemColorEnum::Black, Kind::DeadMoveThrough);
        };
        const Gem a = gemIn(selekcija);
        const Gem b = gemIn(selekcija2);
        if (!ResolveSpecialPair(selekcija, selekcija2, a, b)) ResolveSwapRuns(*this, selekcija, selekcija2, a, b);
    }
    proveriRupe = true;
}
