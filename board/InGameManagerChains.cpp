// The whole-board chain scan that follows every refill: runs of three or more like pieces, the
// L and T shapes they form, the specials those shapes and long runs leave, the chain members
// with their orders, the points of each shape, and the L/T test of two runs that the swap's
// runs use too.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Cell = InGameManager::Cell;
using Cells = std::vector<Cell>;
using Kind = GemTypeEnum;

namespace {

constexpr int kNoRun = -1;
constexpr int kChainSixOrMore = 1000;

// The run of three or more like cells a cell lies in along its row (columns) or its column
// (rows); {0, 0} where it lies in none.
struct Span {
    int first = 0;
    int last = 0;
};

// What the scan keeps between its calls so that a quiet board costs no allocation: per cell,
// [column * rows + row], its match key and its runs' spans; and the runs found, whose cell lists
// are reused.
struct ScanScratch {
    std::vector<int> keys;  // colour of a piece that may join a run, else kNoRun
    std::vector<Span> across;
    std::vector<Span> along;
    std::vector<Cells> runs;  // run storage; the first `used` are this scan's
    size_t used = 0;
    std::vector<size_t> list;  // the run list: indices into runs, in list order
    int columns = 0;
    int rows = 0;

    size_t At(int x, int y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(rows) + static_cast<size_t>(y);
    }

    Cells& NewRun() {
        if (used == runs.size()) runs.emplace_back();
        Cells& run = runs[used++];
        run.clear();
        return run;
    }
    void Remove(size_t run) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == run) {
                list.erase(it);
                return;
            }
    }
};

ScanScratch& Scratch() {
    static ScanScratch scratch;
    return scratch;
}

bool Horizontal(const Cells& run) { return run.size() > 1 && run[0].y == run[1].y; }

// A piece joins a run through its colour only when the match rule lets it match at all: a
// piece that matches itself matches exactly the pieces of its colour that do too.
int MatchKey(const GemScript* piece) {
    if (!piece || piece->markedForDestroy || piece->vecProverena || !(piece->tipLoptice == piece->tipLoptice))
        return kNoRun;
    return static_cast<int>(piece->tipLoptice.gemColor);
}

int SumOfValues(const InGameManager& root, const Cells& cells, int sum = 0) {
    for (const Cell cell : cells)
        if (const GemScript* piece = root.PieceAt(cell); piece && !piece->markedForDestroy) sum += piece->pointValue;
    return sum;
}

// The points of an L or T: both runs, the crossing counted in each, credited at one cell.
void ShapePoints(InGameManager& root, const Cells& h, const Cells& v, Cell at) {
    const GemScript* piece = root.PieceAt(at);
    root.AddPoints(at, SumOfValues(root, v, SumOfValues(root, h)), piece ? piece->tipLoptice.VratiBoju() : GemTint{},
                   true, true);
}

// The vertical run of a shape: its pieces not yet taken, all but the crossing, and for the bomb
// shape none protected in this pass either.
void TakeCrossingRun(InGameManager& root, const Cells& v, Cell crossing, int& order, bool spareProtected) {
    for (const Cell cell : v) {
        GemScript* piece = root.PieceAt(cell);
        if (piece && !piece->markedForDestroy && !piece->vecProverena &&
            !(spareProtected && piece->dontDestroyThisTurn) && !(cell == crossing))
            root.TakeAsChainMember(*piece, order++);
    }
}

// An L or T of six cells or more: a colour bomb at the crossing, or at the first cell after it
// that holds no special. `made` is shared by every shape of the same horizontal run.
void ColourBombShape(InGameManager& root, const Cells& h, const Cells& v, size_t crossing, bool& made, size_t a,
                     size_t j) {
    bool pending = false;
    int order = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        GemScript* piece = root.PieceAt(h[i]);
        if (!piece || piece->markedForDestroy) continue;
        if (!made && (i == crossing || pending)) {
            if (piece->tipLoptice.gemType == Kind::SpecialSuper && piece->dontDestroyThisTurn) {
                made = false;
            } else if (IsAnySpecial(piece->tipLoptice)) {
                engine::Log::Write("FFFFFFFFF", j, "#", i, "#", a);
                root.TakeAsChainMember(*piece, order++);
                made = false;
                pending = true;
            } else {
                piece->switchToSpecial();
                made = true;
                pending = false;
            }
            ShapePoints(root, h, v, h[i]);
        } else if (!piece->vecProverena && !piece->dontDestroyThisTurn) {
            root.TakeAsChainMember(*piece, order++);
        }
    }
    TakeCrossingRun(root, v, h[crossing], order, false);
}

// An L or T of five cells: a bomb at the crossing. A colour bomb there is cleared instead; one
// made in this pass hands the bomb on to the next cell.
void BombShape(InGameManager& root, const Cells& h, const Cells& v, size_t crossing, size_t a, size_t j) {
    bool carry = false;
    int order = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        GemScript* piece = root.PieceAt(h[i]);
        if (!piece || piece->markedForDestroy) continue;
        if (i == crossing || carry) {
            if (piece->tipLoptice.gemType == Kind::SpecialSuper) {
                engine::Log::Write(22, "##", carry, "$$$", i, "$$$", a, "$$$", j);
                const bool madeThisPass = piece->dontDestroyThisTurn;
                root.TakeAsChainMember(*piece, order++);
                if (madeThisPass) carry = true;
            } else {
                engine::Log::Write(11, "##", carry, "$$$", i, "$$$", a, "$$$", j);
                piece->switchToBomb();
                carry = false;
            }
            ShapePoints(root, h, v, h[i]);
        } else if (!piece->vecProverena && !piece->dontDestroyThisTurn) {
            root.TakeAsChainMember(*piece, order++);
        }
    }
    TakeCrossingRun(root, v, h[crossing], order, true);
}

bool TakenAlready(const InGameManager& root, const Cells& run) {
    for (const Cell cell : run)
        if (const GemScript* piece = root.PieceAt(cell); piece && piece->vecProverena) return true;
    return false;
}

// A straight run: a striped piece across a run of four, a colour bomb in a run of five or more.
// `order` runs on through all straight runs of the scan.
void StraightRun(InGameManager& root, const Cells& run, int& order) {
    const size_t length = run.size();
    bool carry = false;
    for (size_t i = 0; i < length; ++i) {
        GemScript* piece = root.PieceAt(run[i]);
        if (!piece) continue;
        if (i == length / 2) root.AddPoints(run[i], SumOfValues(root, run), piece->tipLoptice.VratiBoju(), true, true);
        if (i == 2 && length >= 5) {
            piece->switchToSpecial();
        } else if ((i == 2 && length == 4) || carry) {
            if (IsAnySpecial(piece->tipLoptice)) {
                root.TakeAsChainMember(*piece, order++);
                carry = true;
            } else {
                // Across the run: a row stripe in a column run, a column stripe in a row run.
                if (run[i].x == run[i - 1].x)
                    piece->switchToSpecialHorizontal();
                else
                    piece->switchToSpecialVertical();
                carry = false;
            }
        } else if (piece->vecProverena || piece->dontDestroyThisTurn) {
            carry = false;
        } else {
            root.TakeAsChainMember(*piece, order++);
            carry = false;
        }
    }
}

// The runs of three or more like keys along each of `lines` lines of `length` cells: a line
// starts at line * lineStep and its cells lie `cellStep` apart. A cell of a run gets the run's
// span; every other cell gets {0, 0}, which the run listing reads as shorter than any run. True
// when there is a run.
bool MarkStretches(const std::vector<int>& keys, std::vector<Span>& spans, int lines, int length, size_t lineStep,
                   size_t cellStep) {
    std::fill(spans.begin(), spans.end(), Span{});
    bool anyRun = false;
    for (int line = 0; line < lines; ++line) {
        const size_t start = static_cast<size_t>(line) * lineStep;
        int first = 0;
        int key = length > 0 ? keys[start] : kNoRun;
        for (int at = 1; at <= length; ++at) {
            const int next = at < length ? keys[start + static_cast<size_t>(at) * cellStep] : kNoRun;
            if (at < length && next == key) continue;
            if (key != kNoRun && at - first >= 3) {
                anyRun = true;
                const Span span{first, at - 1};
                for (int k = first; k < at; ++k) spans[start + static_cast<size_t>(k) * cellStep] = span;
            }
            first = at;
            key = next;
        }
    }
    return anyRun;
}

// Match keys, then the stretches of like keys along every column and every row; false when the
// board has no stretch of three, and so no run.
bool ReadStretches(const InGameManager& root, ScanScratch& scan) {
    const int columns = root.brojKolona;
    const int rows = root.brojVrsta;
    scan.columns = columns;
    scan.rows = rows;
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    scan.keys.resize(cells);
    scan.across.resize(cells);
    scan.along.resize(cells);
    const auto& grid = root.glavnaMatrica;
    for (int x = 0; x < columns; ++x) {
        const size_t c = static_cast<size_t>(x);
        const size_t height = c < grid.size() ? grid[c].size() : 0;
        for (int y = 0; y < rows; ++y) {
            const size_t r = static_cast<size_t>(y);
            scan.keys[scan.At(x, y)] = MatchKey(r < height ? grid[c][r].get() : nullptr);
        }
    }
    const auto along = MarkStretches(scan.keys, scan.along, columns, rows, static_cast<size_t>(rows), 1);
    const auto across = MarkStretches(scan.keys, scan.across, rows, columns, 1, static_cast<size_t>(rows));
    return along || across;
}

// A run through every cell, the longer of its row and its column: the cell, then the cells
// beyond it (right or up), then those before it (left or down).
void ListRuns(ScanScratch& scan) {
    for (int x = 0; x < scan.columns; ++x) {
        for (int y = 0; y < scan.rows; ++y) {
            if (scan.keys[scan.At(x, y)] == kNoRun) continue;
            const Span across = scan.across[scan.At(x, y)];
            const Span along = scan.along[scan.At(x, y)];
            const bool horizontal = across.last - across.first > along.last - along.first;
            const int forward = horizontal ? across.last - x : along.last - y;
            const int backward = horizontal ? x - across.first : y - along.first;
            if (forward + backward + 1 <= 2) continue;
            Cells& run = scan.NewRun();
            const int dx = horizontal ? 1 : 0;
            const int dy = horizontal ? 0 : 1;
            run.push_back(InGameManager::CellAt(x, y));
            for (int k = 1; k <= forward; ++k) run.push_back(InGameManager::CellAt(x + k * dx, y + k * dy));
            for (int k = 1; k <= backward; ++k) run.push_back(InGameManager::CellAt(x - k * dx, y - k * dy));
            scan.list.push_back(scan.used - 1);
        }
    }
}

// Longest first, by selection; among equals the earlier stays first.
void SortLongestFirst(ScanScratch& scan) {
    std::vector<size_t>& list = scan.list;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        size_t longest = i;
        for (size_t k = i + 1; k < list.size(); ++k)
            if (scan.runs[list[k]].size() > scan.runs[list[longest]].size()) longest = k;
        std::swap(list[i], list[longest]);
    }
}

// L and T shapes of a horizontal and a vertical run; both leave the list.
void ResolveShapes(InGameManager& root, ScanScratch& scan) {
    std::vector<size_t>& list = scan.list;
    for (size_t a = 0; a < list.size(); ++a) {
        const size_t h = list[a];
        if (!Horizontal(scan.runs[h])) continue;
        bool made = false;
        for (size_t j = 0; j < list.size(); ++j) {
            const size_t v = list[j];
            if (Horizontal(scan.runs[v])) continue;
            const int f = InGameManager::CheckLOrT(scan.runs[h], scan.runs[v]);
            if (f >= kChainSixOrMore)
                ColourBombShape(root, scan.runs[h], scan.runs[v], static_cast<size_t>(f - kChainSixOrMore), made, a, j);
            else if (f >= 0)
                BombShape(root, scan.runs[h], scan.runs[v], static_cast<size_t>(f), a, j);
            else
                continue;
            scan.Remove(h);
            scan.Remove(v);
        }
    }
}

}  // namespace

void InGameManager::PronadjiLanacRecursive(int selekcijaX, int selekcijaY, int pravac, bool poXOsi,
                                           const Gem& tipLopticeZaProveru, std::vector<Cell>& lista) const {
    const int dx = poXOsi ? pravac : 0;
    const int dy = poXOsi ? 0 : pravac;
    for (int x = selekcijaX, y = selekcijaY;; x += dx, y += dy) {
        const GemScript* piece = PieceAt(x, y);
        if (!piece || piece->markedForDestroy || piece->vecProverena || piece->tipLoptice != tipLopticeZaProveru)
            return;
        lista.push_back(InGameManager::CellAt(x, y));
    }
}

void InGameManager::PronadjiLance() {
    GemScript::moveEnd = false;
    proveriLance = false;
    ScanScratch& scan = Scratch();
    scan.used = 0;
    scan.list.clear();
    if (!ReadStretches(*this, scan)) return;
    ListRuns(scan);
    if (scan.list.empty()) return;
    SortLongestFirst(scan);
    ResolveShapes(*this, scan);
    int order = 0;
    for (const size_t run : scan.list)
        if (!TakenAlready(*this, scan.runs[run])) StraightRun(*this, scan.runs[run], order);
    proveriRupe = true;
    popuniTabluBezPoteza = 0;
}

int InGameManager::CheckLOrT(const std::vector<Cell>& x, const std::vector<Cell>& y) {
    if (x.size() < 3 || y.size() < 3) return kNoShape;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::find(y.begin(), y.end(), x[i]) != y.end())
            return static_cast<int>(i) + (x.size() + y.size() >= 7 ? 1000 : 0);
    return kNoShape;
}
