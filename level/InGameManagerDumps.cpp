// The level's headless dumps ("board", "state") and the script actions that repaint pieces
// ("paint", "paintboard").
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "board/Gem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/Dumps.h"
#include "engine/headless/ScriptCommands.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

// The place of a letter is the colour number that BoardDump prints with it, so number 2 shows as
// G. PaintCell accepts the same letters, and reordering them would change what the dumps say.
constexpr std::string_view kColourLetters = "RBGYOPWL";
// Used only to test whether a kind letter is known, so the order carries no meaning here.
constexpr std::string_view kKindLetters = "RVHBFSC123MDAYKUOLJ456789N";

// A kind without a name shows as a question mark, so its line in the dump does not end in an empty
// value.
std::string_view NameOf(GameTypes kind) {
    const std::string_view name = ToString(kind);
    return name.empty() ? std::string_view("?") : name;
}

// The controller is looked up afresh on each call and not kept, because the handlers are
// registered once while levels come and go. It is null when no level is on the scene.
InGameManager* Controller() { return Extensions::Find<InGameManager>("_Root_"); }

// Collects `name=value` lines in the order of the calls, so the order of the Put calls is the
// layout of the dump.
class StateWriter {
public:
    template <typename T>
    void Put(std::string_view name, const T& value) {
        out_ << name << '=' << value << '\n';
    }
    // An exact bool picks this overload over the template and prints as a word; the stream would
    // otherwise write 1 or 0. Types that merely convert to bool still go to the template and need
    // a cast first.
    void Put(std::string_view name, bool value) { out_ << name << '=' << (value ? "true" : "false") << '\n'; }
    // Writes the count first, so an empty list still leaves a line, then three lines per entry
    // with names such as `collectCandy[0].number`.
    void Entries(std::string_view name, const std::vector<InGameManager::CandyForCollecting>& entries) {
        Put(name, entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string prefix = std::string(name) + '[' + std::to_string(i) + "].";
            Put(prefix + "number", entries[i].number);
            Put(prefix + "boja", ToString(entries[i].boja));
            Put(prefix + "tip", ToString(entries[i].tip));
        }
    }
    std::string Text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// Words of a "paint" action: `cell C R XY` or `X Y XY` in world coordinates.
std::optional<std::string> Paint(const std::vector<std::string>& words) {
    InGameManager* root = Controller();
    if (!root) return "no level on the scene";
    // The leading word decides how the position is read. It shifts the remaining words by one, so
    // the action has four words with `cell` and three without.
    const bool byCell = !words.empty() && words[0] == "cell";
    const size_t first = byCell ? 1 : 0;
    // This count has to be checked before the words are indexed below.
    if (words.size() != first + 3) return "paint takes `cell C R XY` or `X Y XY`";
    int column = 0;
    int row = 0;
    // stoi and stof throw both on text that is not a number and on a number out of range; either
    // case ends in the message below.
    try {
        if (byCell) {
            column = std::stoi(words[first]);
            row = std::stoi(words[first + 1]);
        } else {
            engine::Vector3 point(std::stof(words[first]), std::stof(words[first + 1]), 0);
            // Pieces sit at whole coordinates inside lopticeHolder, so a world point is first
            // brought into its space. Rounding then picks the nearest cell: 2.4 gives column 2 and
            // 2.6 gives column 3.
            if (root->lopticeHolder) point = root->lopticeHolder->transform().InverseTransformPoint(point);
            column = static_cast<int>(std::lround(point.x));
            row = static_cast<int>(std::lround(point.y));
        }
    } catch (const std::exception&) {
        return "paint: the position is not two numbers";
    }
    const std::string& letters = words[first + 2];
    // The length is tested here because PaintCell receives two separate characters. Whether they
    // are known letters, and whether the cell holds a piece, is left to PaintCell.
    if (letters.size() != 2) return "paint: the piece is two letters, colour then kind";
    if (!root->PaintCell(column, row, letters[0], letters[1]))
        return "paint: no piece at " + std::to_string(column) + ":" + std::to_string(row) + " or letters " + letters +
               " are not a colour and a kind";
    return std::nullopt;
}

// Reads the layout that BoardDump writes, so a saved dump can be painted back onto a board of the
// same size. Pieces are repainted where they stand; none are added to empty cells or removed.
std::optional<std::string> PaintBoard(const std::vector<std::string>& words) {
    InGameManager* root = Controller();
    if (!root) return "no level on the scene";
    if (words.size() != 1) return "paintboard takes one file";
    std::ifstream file(words[0]);
    if (!file) return "paintboard: cannot read " + words[0];
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(file, line);) {
        // Files with Windows line ends leave a carriage return on the line, which would spoil the
        // comparisons below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and lines starting with == are skipped and do not count as rows.
        if (line.empty() || line.starts_with("==")) continue;
        // The jelly part of a dump follows this word and is not painted.
        if (line == "jelly") break;
        std::istringstream cells(line);
        rows.emplace_back(std::istream_iterator<std::string>(cells), std::istream_iterator<std::string>());
    }
    // The number of rows is checked before the first cell is painted, so a file of the wrong
    // height changes nothing.
    if (static_cast<int>(rows.size()) != root->brojVrsta)
        return "paintboard: " + words[0] + " has " + std::to_string(rows.size()) + " rows for a board of " +
               std::to_string(root->brojVrsta);
    std::string failed;
    for (int i = 0; i < root->brojVrsta; ++i) {
        // The file lists the top row first while board rows count from the bottom: with 9 rows,
        // the first line is row 8 and the last is row 0.
        const int row = root->brojVrsta - 1 - i;
        // Width is checked row by row, so by the time a short or long row stops the action, the
        // rows before it have already been painted.
        if (static_cast<int>(rows[i].size()) != root->brojKolona)
            return "paintboard: row " + std::to_string(i + 1) + " of " + words[0] + " does not have " +
                   std::to_string(root->brojKolona) + " cells";
        for (int column = 0; column < root->brojKolona; ++column) {
            const std::string& cell = rows[i][column];
            // Two dots stand for a cell without a piece in the dump, and whatever is on the board
            // there stays as it is.
            if (cell == "..") continue;
            // A failed cell is noted and the loop goes on, so one run reports all the cells that
            // could not be painted.
            if (cell.size() != 2 || !root->PaintCell(column, row, cell[0], cell[1]))
                failed += " " + std::to_string(column) + ":" + std::to_string(row);
        }
    }
    if (!failed.empty()) return "paintboard: cells not painted:" + failed;
    return std::nullopt;
}

// The opposite of the conversion in Paint: from a cell to its world position. Cells off the board,
// or a scene without a level, give no position. Without a holder the local position already is the
// world position.
std::optional<engine::Vector3> CellPosition(int column, int row) {
    InGameManager* root = Controller();
    if (!root || column < 0 || row < 0 || column >= root->brojKolona || row >= root->brojVrsta) return std::nullopt;
    const engine::Vector3 local(static_cast<float>(column), static_cast<float>(row), 0);
    return root->lopticeHolder ? root->lopticeHolder->transform().TransformPoint(local) : local;
}

// The initialiser of this constant runs at program start and does the registering; the value
// itself is not read. No level exists yet at that moment, which is why the handlers look for the
// controller when they are called.
const bool registered [[maybe_unused]] = [] {
    engine::Dumps::Register("board", [] {
        const InGameManager* root = Controller();
        // Without a level the dump is an empty string, not an error.
        return root ? root->BoardDump() : std::string();
    });
    engine::Dumps::Register("state", [] {
        const InGameManager* root = Controller();
        return root ? root->StateDump() : std::string();
    });
    engine::Dumps::Register("pressed", [] {
        const InGameManager* root = Controller();
        return root ? root->PressedDump() : std::string();
    });
    engine::ScriptCommands::Register("paint", Paint);
    engine::ScriptCommands::Register("paintboard", PaintBoard);
    engine::ScriptCommands::SetCellMapper(CellPosition);
    return true;
}();

}  // namespace

// Repaints the piece on a cell and returns false, with the board unchanged, when there is no piece
// or a letter is unknown. Both letters are tested before anything is converted or replaced.
bool InGameManager::PaintCell(int column, int row, char colour, char kind) {
    GemScript* piece = PieceAt(column, row);
    if (!piece || kColourLetters.find(colour) == std::string_view::npos ||
        kKindLetters.find(kind) == std::string_view::npos)
        return false;
    // Painting adds a kind's dress to a plain piece; a dressed piece makes way for a fresh one, so no
    // hidden sprite, kind figure or countdown of its old kind stays behind.
    if (piece->tipLoptice.gemType != GemTypeEnum::Regular) {
        // The new piece is made before the old one is given up, so a failure here leaves the old
        // piece in place.
        GemScript* fresh = NovaLoptica(column, row);
        if (!fresh) return false;
        // Disarming needs the old piece alive, so it comes before Destroy. The matrix entry is
        // then pointed at the new piece, because NovaLoptica does not store it.
        piece->DisarmBomb(*this);
        engine::Destroy(&piece->gameObject());
        SetPieceAt(CellAt(column, row), fresh);
        piece = fresh;
    }
    piece->OfarbajSe(Gem::ConvertCharColorToNumber(colour), std::string(1, kind));
    // Painting over a colour bomb, or painting one again, counts nothing twice.
    CheckMake();
    return true;
}

// Writes the board as it is seen, top row first, with two characters per cell (colour, then kind)
// and a space between cells. PaintBoard depends on this layout.
std::string InGameManager::BoardDump() const {
    std::string text;
    for (int row = brojVrsta - 1; row >= 0; --row) {
        for (int column = 0; column < brojKolona; ++column) {
            if (column > 0) text += ' ';
            const GemScript* piece = PieceAt(column, row);
            if (!piece) {
                text += "..";
                continue;
            }
            // A negative colour turns into a very large number in this cast, so the single
            // comparison below catches both ends of the range and prints a question mark.
            const auto colour = static_cast<size_t>(piece->tipLoptice.gemColor);
            text += colour < kColourLetters.size() ? kColourLetters[colour] : '?';
            text += Gem::ConvertToChar(piece->tipLoptice.gemType);
        }
        text += '\n';
    }
    // The second part appears only when a jelly layer was built, so a dump without the word jelly
    // means a level without that layer.
    if (jellyMatrica.empty()) return text;
    text += "jelly\n";
    for (int row = brojVrsta - 1; row >= 0; --row) {
        for (int column = 0; column < brojKolona; ++column) {
            // The jelly matrix has its own size, set when the layer was built, so the indices are
            // checked against it and not against the board.
            const GemScript* piece =
                column < static_cast<int>(jellyMatrica.size()) && row < static_cast<int>(jellyMatrica[column].size())
                    ? jellyMatrica[column][row].get()
                    : nullptr;
            // The digit comes from the current kind of the piece, not from the table. Cells with
            // no jelly piece, or with a piece of another kind, print 0. These digits stand without
            // spaces, as in 0120.
            char digit = '0';
            if (piece && piece->tipLoptice.gemType == GemTypeEnum::Jelly) digit = '1';
            if (piece && piece->tipLoptice.gemType == GemTypeEnum::Jelly2) digit = '2';
            text += digit;
        }
        text += '\n';
    }
    return text;
}

// The first line is written even when nothing is pressed, with an empty value. The cell line
// follows only if the pressed object carries a GemScript, since other objects have no place on the
// board.
std::string InGameManager::PressedDump() const {
    StateWriter pressed;
    const engine::GameObject* object = clickedOn.get();
    pressed.Put("clickedOn", object ? object->name() : std::string());
    if (const GemScript* piece = object ? object->GetComponent<GemScript>() : nullptr) {
        std::ostringstream cell;
        cell << piece->polozajUmatrici.x << ':' << piece->polozajUmatrici.y;
        pressed.Put("clickedOn.polozajUmatrici", cell.str());
    }
    return pressed.Text();
}

// Lists the controller's fields as they are at the moment of the call and changes none of them.
// Lists are given by size, some with their elements below, and line names mostly repeat the field
// names so that a line leads straight to the code.
std::string InGameManager::StateDump() const {
    StateWriter state;
    state.Put("LoadWorld", LoadWorld);
    state.Put("LoadLevel", LoadLevel);
    state.Put("startStars", startStars);
    state.Put("brojKolona", brojKolona);
    state.Put("brojVrsta", brojVrsta);
    state.Put("brojRazlBoja", brojRazlBoja);
    state.Put("numberOfMissions", numberOfMissions);
    state.Put("tipNivoa", tipNivoa.size());
    // The index is part of the name, so every mission kind keeps a line of its own.
    for (size_t i = 0; i < tipNivoa.size(); ++i) state.Put("tipNivoa[" + std::to_string(i) + "]", NameOf(tipNivoa[i]));
    state.Put("score", score);
    state.Put("comboMultiplier", comboMultiplier);
    state.Put("pointsInTurn", pointsInTurn);
    state.Put("levelScoreCap", levelScoreCap);
    state.Put("startMoves", startMoves);
    state.Put("movesSoFar", movesSoFar);
    state.Put("startSeconds", startSeconds);
    state.Put("secondsSoFar", secondsSoFar);
    state.Entries("collectCandyRegular", collectCandyRegular);
    state.Entries("collectCandyRocket", collectCandyRocket);
    state.Entries("collectCandy", collectCandy);
    state.Entries("collectCandy2", collectCandy2);
    state.Put("totalCollect", totalCollect);
    state.Put("totalSoFar", totalSoFar);
    state.Put("totalRocket", totalRocket);
    state.Put("totalSoFarRocket", totalSoFarRocket);
    state.Put("bringDownNumber", bringDownNumber);
    state.Put("startBringDown", startBringDown);
    state.Put("bringDownNumberToSpawn", bringDownNumberToSpawn);
    state.Put("bringDownOnScreen", bringDownOnScreen);
    state.Put("totalJelly", totalJelly);
    state.Put("startJelly", startJelly);
    state.Put("digLevel", digLevel);
    state.Put("currentDigLevel", currentDigLevel);
    state.Put("firstRow", firstRow);
    state.Put("digRepetition", digRepetition);
    state.Put("animatingMovement", animatingMovement);
    state.Put("maxBalanceGap", maxBalanceGap);
    state.Put("targetTime", targetTime);
    state.Put("isBalanceRunning", isBalanceRunning);
    state.Put("vagicaFail", vagicaFail);
    state.Put("restarting", restarting);
    state.Put("numberOfSpecial", numberOfSpecial);
    state.Put("EndOfMove", EndOfMove.size());
    state.Put("EndOfMoveRocket", EndOfMoveRocket.size());
    state.Put("verovatnocaPadanja", verovatnocaPadanja);
    state.Put("bombDropRate", bombDropRate);
    state.Put("bombDefault", bombDefault);
    state.Put("bombOnScreen", bombOnScreen);
    state.Put("rocketRate", rocketRate);
    state.Put("rocketOnScreen", rocketOnScreen);
    state.Put("readyToFinish", readyToFinish);
    state.Put("endRocketGame", endRocketGame);
    state.Put("chameleonRate", chameleonRate);
    state.Put("rocketPositions", rocketPositions.size());
    for (size_t i = 0; i < rocketPositions.size(); ++i) {
        std::ostringstream cell;
        cell << rocketPositions[i].x << ':' << rocketPositions[i].y;
        state.Put("rocketPositions[" + std::to_string(i) + "]", cell.str());
    }
    // An absent map and an empty one both print 0.
    state.Put("teleporteri", teleporteri ? teleporteri->size() : 0);
    state.Put("_teleportList", _teleportList.size());
    state.Put("tutorijalNededOverride", tutorijalNededOverride);
    state.Put("tutorijalActive", tutorijalActive);
    state.Put("proveriRupe", proveriRupe);
    state.Put("proveriLance", proveriLance);
    state.Put("proveriLanceSmall", proveriLanceSmall);
    state.Put("checkForMoves", checkForMoves);
    state.Put("killBomb", killBomb);
    state.Put("potezDozvoljen", potezDozvoljen);
    state.Put("paused", paused);
    // The cast chooses the bool overload of Put, so this prints true or false like the other
    // flags.
    state.Put("endOfGame", static_cast<bool>(endOfGame));
    state.Put("win", win);
    state.Put("brojLopticaKojeSeKrecu", brojLopticaKojeSeKrecu.size());
    state.Put("popuniTabluBezPoteza", popuniTabluBezPoteza);
    state.Put("everyOther", everyOther);
    state.Put("killedByLoop", killedByLoop);
    state.Put("toRememberShuffle", toRememberShuffle);
    state.Put("shuffling", shuffling);
    // Cells print as column:row in whole numbers, for instance 3:5, the same form that the hazard
    // names below use.
    const auto cell = [](Cell at) {
        return std::to_string(static_cast<int>(at.x)) + ":" + std::to_string(static_cast<int>(at.y));
    };
    state.Put("animirana1", cell(animirana1));
    state.Put("animirana2", cell(animirana2));
    state.Put("aktivneBombe", aktivneBombe);
    state.Put("destroyBombAgain", destroyBombAgain);
    state.Put("wherebomb", cell(wherebomb));
    state.Put("destroyBombAgainList", destroyBombAgainList.size());
    state.Put("destroyAgain", destroyAgain);
    state.Put("destroyedBoja", ToString(destroyedBoja));
    state.Put("destroyedContagious", destroyedContagious);
    state.Put("foundContagious", foundContagious);
    state.Put("onlyOnce", onlyOnce);
    state.Put("jumping", jumping);
    state.Put("killSwitch", killSwitch);
    state.Put("shuffleInThisMove", shuffleInThisMove);
    // The per-move hazards by cell, so that a test can follow them move by move.
    ForEachLivePiece([&](const GemScript& piece, Cell at) {
        switch (piece.tipLoptice.gemType) {
            case GemTypeEnum::KillerBomb:
            // A frozen bomb reports its countdown just as a free one does.
            case GemTypeEnum::FrozenKillerBomb: state.Put("bombValue[" + cell(at) + "]", piece.bombValue); break;
            case GemTypeEnum::Rocket: state.Put("rocketthisturn[" + cell(at) + "]", piece.rocketthisturn); break;
            case GemTypeEnum::Jumper:
                state.Put("jumperStun[" + cell(at) + "]", piece.jumperStun);
                state.Put("imobializeStune[" + cell(at) + "]", piece.imobializeStune);
                state.Put("jumpThisTurn[" + cell(at) + "]", piece.jumpThisTurn);
                break;
            case GemTypeEnum::Chameleon:
                state.Put("chameleonThisTurn[" + cell(at) + "]", piece.chameleonThisTurn);
                break;
            // Other kinds carry no counter of this sort and add no lines, so the length of the
            // dump varies with the hazards on the board.
            default: break;
        }
    });
    return state.Text();
}
