#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/level/LevelFixture.h"

// Small boards for the fall search, the refill, the move search and the reshuffle: a level
// table written from a board (top row first, one cell letter a column), optional teleporter
// rows and drop odds, loaded as world 3 level 4.
class RefillFixture : public LevelFixture {
protected:
    struct Level {
        std::vector<std::string> board;
        std::vector<std::string> teleporters;  // top row first, three characters a cell; none: no layer
        std::string missions = "ScoreInTurns\n100\n200\n300\n20";
        int colours = 4;
        float magicBreakers = 0;
        float bombs = 0;
        int bombCountdown = 5;
        float chameleons = 0;
    };

    static Level Board(std::vector<std::string> rows, std::vector<std::string> teleporters = {}) {
        Level level;
        level.board = std::move(rows);
        level.teleporters = std::move(teleporters);
        return level;
    }

    static std::string TableText(const Level& level) {
        const int rows = static_cast<int>(level.board.size());
        const int columns = rows == 0 ? 0 : static_cast<int>(level.board[0].size());
        std::string text = std::to_string(columns) + "\n" + std::to_string(rows) + "\n" + std::to_string(level.colours);
        for (const std::string& row : level.board) text += "\n" + row;
        text += "\n" + level.missions;
        text += "\n" + Number(level.magicBreakers) + "\n" + Number(level.bombs) + "\n" +
                std::to_string(level.bombCountdown);
        for (int r = 0; r < rows; ++r) text += "\n" + std::string(2 * columns, '0');
        text += "\n\n0\n" + Number(level.chameleons);
        for (int r = 0; r < rows; ++r)
            text += "\n" + (level.teleporters.empty() ? std::string(3 * columns, 'N') : level.teleporters[r]);
        return text;
    }

    // Builds the level and shows its first frame (the one in which the clock does not advance
    // yet). A still controller runs no frame step of its own, so that only the pieces move when
    // frames are stepped.
    InGameManager* Build(const Level& level, bool still = true) {
        WriteTable(3, 4, TableText(level));
        InGameManager* root = Load(3, 4, 2);
        if (root) root->enabled = !still;
        Step();
        return root;
    }

    // Empties a cell as a clear does: the piece leaves the board and its grid entry.
    static void Clear(InGameManager& root, int c, int r) {
        if (GemScript* piece = root.PieceAt(c, r)) engine::Destroy(&piece->gameObject());
        root.glavnaMatrica[c][r] = nullptr;
    }

    // Repaints the board from rows of two-letter cells, top row first; ".." leaves a cell.
    static void Paint(InGameManager& root, const std::vector<std::string>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(rows.size() - 1 - i);
            for (int c = 0; 3 * c + 1 < static_cast<int>(rows[i].size()); ++c) {
                const char colour = rows[i][3 * c];
                const char kind = rows[i][3 * c + 1];
                if (colour == '.') continue;
                EXPECT_TRUE(root.PaintCell(c, r, colour, kind)) << c << ":" << r;
            }
        }
    }

    static std::string BoardText(const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) text += row + "\n";
        return text;
    }

    // The state dump with the named lines changed.
    static std::string StateWith(std::string state, const std::vector<std::pair<std::string, std::string>>& changes) {
        for (const auto& [name, value] : changes) {
            const std::string key = name + "=";
            const size_t at = state.rfind("\n" + key) != std::string::npos ? state.rfind("\n" + key) + 1
                                                                           : (state.starts_with(key) ? 0 : state.npos);
            EXPECT_NE(at, state.npos) << name << " is not in the state dump";
            if (at == state.npos) continue;
            const size_t end = state.find('\n', at);
            state.replace(at, end - at, key + value);
        }
        return state;
    }

    // Steps frames until the moving list is empty; the frames it took, or -1 past the bound.
    static int Settle(int bound = 600) {
        for (int frame = 1; frame <= bound; ++frame) {
            Step();
            if (InGameManager::brojLopticaKojeSeKrecu.empty()) return frame;
        }
        return -1;
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
            lines.push_back(text.substr(start, at - start));
        return lines;
    }

private:
    static std::string Number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
};
