// Fill order of a board with teleporters: chains of cells in which every cell comes before the
// cells that feed it, going on from an exit to its entry and up the entry's column.
#include <sstream>
#include <utility>

#include "engine/Log.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

std::string Key(int c, int r) { return InGameManager::TeleporterKey(c, r); }

std::string ChainText(const std::vector<InGameManager::Cell>& chain) {
    std::ostringstream text;
    for (const InGameManager::Cell& cell : chain) text << '(' << cell.x << ", " << cell.y << ')';
    return text.str();
}

}  // namespace

bool InGameManager::IsTeleporterExit(int c, int r) const { return teleporteri && teleporteri->count(Key(c, r)) > 0; }

bool InGameManager::IsTeleporterEntry(int c, int r) const {
    if (!teleporteri) return false;
    for (const auto& [key, link] : *teleporteri)
        if (link.x1 == c && link.y1 == r) return true;
    return false;
}

// A position without a piece has no place in a chain: it counts as marked.
bool InGameManager::Marked(int c, int r) const {
    const GemScript* piece = PieceAt(c, r);
    return !piece || piece->cuSeKrecem;
}

void InGameManager::Mark(int c, int r) {
    if (GemScript* piece = PieceAt(c, r)) piece->cuSeKrecem = true;
}

std::vector<InGameManager::Cell>& InGameManager::NastaviListu(int i, int j, std::vector<Cell>& nastavak) {
    if (!IsTeleporterExit(i, j)) {
        engine::Log::Write("NastaviListu: ", i, ":", j, " is no teleporter exit");
        return nastavak;
    }
    const TeleporterClass& link = teleporteri->at(Key(i, j));
    const int a = link.x1;
    int k = link.y1;
    if (PieceAt(a, k)) {
        Mark(a, k);
        nastavak.push_back(CellAt(a, k));
    }
    for (++k; k < brojVrsta; ++k) {
        if (Marked(a, k)) break;
        const bool exit = IsTeleporterExit(a, k);
        if (!exit && IsTeleporterEntry(a, k)) break;
        Mark(a, k);
        nastavak.push_back(CellAt(a, k));
        if (exit) return NastaviListu(a, k, nastavak);
    }
    return nastavak;
}

bool InGameManager::IsInColumn(const std::vector<Cell>& vec) const {
    if (static_cast<int>(vec.size()) != brojVrsta || vec.empty()) return false;
    for (size_t n = 0; n < vec.size(); ++n)
        if (vec[n].x != vec[0].x || vec[n].y != static_cast<float>(n)) return false;
    return true;
}

int InGameManager::returnListIndex(const std::vector<Cell>& vec) { return static_cast<int>(vec[0].x); }

void InGameManager::SortTpList() {
    std::vector<std::vector<Cell>> columns;
    std::vector<std::vector<Cell>> others;
    for (auto& chain : _teleportList) (IsInColumn(chain) ? columns : others).push_back(std::move(chain));
    for (size_t i = 0; i < columns.size(); ++i)
        for (size_t j = i + 1; j < columns.size(); ++j)
            if (returnListIndex(columns[j]) < returnListIndex(columns[i])) std::swap(columns[i], columns[j]);
    for (size_t i = 0; i < others.size(); ++i)
        for (size_t j = i + 1; j < others.size(); ++j)
            if (others[j].size() > others[i].size()) std::swap(others[i], others[j]);
    _teleportList = std::move(columns);
    for (auto& chain : others) _teleportList.push_back(std::move(chain));
}

void InGameManager::BuildFillChains() {
    _teleportList.clear();
    std::vector<Cell> chain;
    const auto close = [&] {
        if (!chain.empty()) _teleportList.push_back(std::move(chain));
        chain.clear();
    };
    // Set by an entry cell and kept until a plain cell or an entry's skip: the cell above an exit
    // that is also an entry is fed through that entry, so it is skipped like an entry.
    bool entry = false;
    for (int c = 0; c < brojKolona; ++c) {
        int counter = 0;
        for (int r = 0; r < brojVrsta;) {
            if (Marked(c, r)) {
                close();
                counter = 0;
                ++r;
                continue;
            }
            const bool exit = IsTeleporterExit(c, r);
            entry = entry || IsTeleporterEntry(c, r);
            if (exit) {
                Mark(c, r);
                chain.push_back(CellAt(c, r));
                NastaviListu(c, r, chain);
                counter = 0;
                ++r;
            } else if (entry) {
                if (counter >= 1) close();
                counter = 0;
                entry = false;
                int k = r + 1;
                while (k < brojVrsta && !IsTeleporterExit(c, k)) ++k;
                r = k + 1;
            } else {
                Mark(c, r);
                chain.push_back(CellAt(c, r));
                ++counter;
                ++r;
            }
        }
        close();
    }
    engine::Log::Write(_teleportList.size(), "###");
    SortTpList();
    for (const auto& built : _teleportList) engine::Log::Line(ChainText(built));
}
