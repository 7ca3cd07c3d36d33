// The board side of the level build: the grid and its pieces, their colours, the first-play
// fixed cells, the jelly and bring-down layers, the trailer's hazards and teleporters, the tiles
// of dead cells, the dig rows and the closing steps.
#include <algorithm>
#include <array>
#include <string>

#include "board/Gem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "level/LevelTable.h"
#include "levelflow/GoalTable.h"
#include "pieces/GemScript.h"

namespace {

// Colours travel through the build as plain numbers, because the random draw and OfarbajSe both
// take an int.
constexpr int kBlue = static_cast<int>(GemColorEnum::Blue);
constexpr int kBlackGem = static_cast<int>(GemColorEnum::Black);

// World 1 level 6 on first play: these cells are Blue and no other is.
constexpr std::array<std::array<int, 2>, 6> kLevel6Blue = {{{1, 4}, {2, 3}, {2, 5}, {5, 4}, {6, 5}, {7, 4}}};

// Cells are column first, then row, with row 0 at the bottom of the board, so {2, 5} is column 2,
// sixth row up.
bool IsLevel6Blue(int c, int r) {
    return std::any_of(kLevel6Blue.begin(), kLevel6Blue.end(),
                       [&](const auto& cell) { return cell[0] == c && cell[1] == r; });
}

// Both dead kinds count alike here, for the lower edges as well as for the background tiles.
bool IsDeadKind(GemTypeEnum kind) { return kind == GemTypeEnum::Dead || kind == GemTypeEnum::DeadMoveThrough; }

// Line of the table (counted from 1) on which board row r stands.
int BoardLine(const LevelTable& table, int r) {
    const int header = (table.toAdd + 1) / 2;
    return header + table.brojVrsta - 1 - r + 1;
}

}  // namespace

// True when all the conditions hold together. The preference key belongs to one level (level 3
// looks for tutorijalNivo3), and its mere presence ends the first play, whatever value it holds.
bool InGameManager::FirstPlay(int maxLevel) {
    return startStars == 1 && LoadWorld == 1 && LoadLevel <= maxLevel &&
           !engine::PrefsStore::HasKey("tutorijalNivo" + std::to_string(LoadLevel));
}

// Loads and checks the table before anything is created, then hands it to BuildLevel. A missing
// file is logged and still goes through the reader, so the Playable test is the one place that
// decides whether to build.
void InGameManager::InicijalizujTablu() {
    engine::Log::Line("LoadTabe");
    const std::string path = GoalTable::Path(LoadWorld, LoadLevel);
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    // A path without a slash is kept whole: rfind then gives npos, and npos + 1 wraps round to 0.
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!text) engine::Log::Write(path, ": no such level table");
    engine::Log::Write(path, " ", name);
    LevelTable table = ReadLevelTable(text.value_or(""), name);
    if (!table.Playable()) {
        // Nothing is built and the level has ended: no move, no clock, no win.
        engine::Log::Write(name, ": the level cannot be played (", table.refusal, "); it is not built");
        // Zero sizes make the loops over columns and rows do nothing, in step with the emptied
        // matrices.
        brojKolona = 0;
        brojVrsta = 0;
        glavnaMatrica.clear();
        pomereneLoptice.clear();
        endOfGame = true;
        return;
    }
    // The companion colours must be in the table before BuildLevel, because BuildCell asks for
    // them while it creates the pieces. The limit of 5 has to agree with the one in BuildCell.
    if (FirstPlay(5)) {
        const std::string companionPath = "Tables/TutorijalTableLevel" + std::to_string(GlobalLevelNumber());
        if (const auto companion = engine::Resources::LoadText(companionPath))
            ReadTutorialColours(table, *companion, companionPath.substr(companionPath.rfind('/') + 1));
        else
            engine::Log::Write(companionPath, ": no such table; the first play is coloured at random");
    }
    BuildLevel(table);
}

// Creates a piece standing at rest on cell c:r, one unit per cell below lopticeHolder. It does not
// enter the piece in a matrix: the caller stores it, which lets the board, the jelly layer and
// PaintCell share this method. Returns null when the template yields no GemScript.
GemScript* InGameManager::NovaLoptica(int c, int r) {
    engine::Transform* parent = lopticeHolder ? &lopticeHolder->transform() : nullptr;
    engine::GameObject* object = engine::Instantiate(
        lopticaObjekat, engine::Vector3(static_cast<float>(c), static_cast<float>(r), 0), {}, parent);
    GemScript* piece = Extensions::Get<GemScript>(object);
    if (!piece) {
        engine::Log::Write("template ", lopticaObjekat, " makes no piece; cell ", c, ":", r, " stays empty");
        // The object was already created, so it is removed here or it would stay on the scene with
        // no piece owning it.
        if (object) engine::Destroy(object);
        return nullptr;
    }
    piece->polozajUmatrici = CellAt(c, r);
    // Target and current cell start equal, so the new piece has nowhere to travel.
    piece->targetPolozajUmatrici = piece->polozajUmatrici;
    piece->krecemSe = false;
    piece->brzinaKretanja = brzinaPada;
    piece->smerKretanja = {0, -1};
    piece->Path.clear();
    return piece;
}

// Counts how many of the two cells to the left and the two below have this colour, from 0 to 4.
// Cells to the right and above are left out because BuildLevel has not filled them yet. Near the
// border the coordinates go negative, so PieceAt has to accept cells off the board.
int InGameManager::NeighbourMatches(int c, int r, int colour) const {
    int count = 0;
    for (const auto [dc, dr] : {std::array<int, 2>{-1, 0}, {-2, 0}, {0, -1}, {0, -2}}) {
        const GemScript* piece = PieceAt(c + dc, r + dr);
        if (piece && static_cast<int>(piece->tipLoptice.gemColor) == colour) ++count;
    }
    return count;
}

// Draws a random colour that does not complete a run of three with the pieces already built. The
// limit is on the sum of both directions, so one match on the left plus one below also rules a
// colour out.
int InGameManager::BojaBezLanca(const LevelTable& table, int c, int r, bool level6) const {
    // At least one colour is assumed, so the draw below never gets an empty range.
    const int colours = std::max(brojRazlBoja, 1);
    const auto allowed = [&](int t) {
        if (level6 && (IsLevel6Blue(c, r) ? t != kBlue : t == kBlue)) return false;
        return NeighbourMatches(c, r, t) < 2;
    };
    // Four neighbours can rule out two colours at most. Outside the level 6 rule, finding none
    // allowed therefore takes a table with one or two colours.
    bool any = false;
    for (int t = 0; t < colours && !any; ++t) any = allowed(t);
    if (!any) {
        // Every colour would start a run here: the draw would never end. Take the colour that
        // matches the fewest neighbours, keeping the first-play blue rule.
        int best = level6 && IsLevel6Blue(c, r) ? kBlue : -1;
        for (int t = 0; t < colours && best != kBlue; ++t) {
            if (level6 && t == kBlue) continue;
            if (best < 0 || NeighbourMatches(c, r, t) < NeighbourMatches(c, r, best)) best = t;
        }
        engine::Log::Write(table.name, " line ", BoardLine(table, r), ": no colour of ", colours, " keeps cell ", c,
                           ":", r, " out of a run; it takes colour ", std::max(best, 0));
        return std::max(best, 0);
    }
    // The check above found at least one allowed colour, so redrawing ends as soon as such a
    // colour comes up.
    for (;;) {
        const int t = engine::Random::Range(0, colours);
        if (allowed(t)) return t;
    }
}

// Creates, colours and stores one cell. It relies on the cells to the left and the whole row below
// being finished. An 'N' in the table leaves the matrix entry null.
void InGameManager::BuildCell(const LevelTable& table, int c, int r) {
    const char ch = table.Cell(c, r);
    if (ch == 'N') return;
    GemScript* piece = NovaLoptica(c, r);
    if (!piece) return;

    int t = 0;
    // Zero means that the companion table fixes no colour for this cell, and the random draw takes
    // over.
    const char fixed = FirstPlay(5) ? table.TutorialColour(c, r) : 0;
    if (fixed != 0)
        t = Gem::ConvertCharColorToNumber(fixed);
    else
        t = BojaBezLanca(table, c, r, LoadWorld == 1 && LoadLevel == 6 && FirstPlay(6));
    piece->OfarbajSe(t, std::string(1, ch));

    // The first play of level 5 prepares two special pieces side by side. Each is converted one
    // step late, while its right neighbour is being built, because PieceAt finds a piece only
    // after it has been stored: 3:4 changes during 4:4, and 4:4 during 5:4.
    if (FirstPlay(5) && LoadLevel == 5) {
        if (c == 4 && r == 4) {
            if (GemScript* left = PieceAt(3, 4)) left->switchToBomb(3);
        } else if (c == 5 && r == 4) {
            if (GemScript* left = PieceAt(4, 4)) {
                left->switchToSpecialHorizontal(3);
                left->dontDestroyThisTurn = false;
            }
        }
    }

    glavnaMatrica[c][r] = piece;
    const GemTypeEnum kind = piece->tipLoptice.gemType;
    if (kind == GemTypeEnum::Contagious) foundContagious = true;
    // An edge marks where a piece that is not dead stands directly on a dead cell. With a dead
    // cell at 2:3 and an ordinary piece at 2:4, the edge belongs to 2:3. Row 0 has nothing below
    // it to test.
    if (r >= 1 && !IsDeadKind(kind)) {
        const GemScript* below = PieceAt(c, r - 1);
        if (below && IsDeadKind(below->tipLoptice.gemType)) PlaceLowerEdge(c, r - 1);
    }
}

engine::GameObject* InGameManager::PlaceLowerEdge(int column, int deadRow) {
    engine::Transform* parent = iviceDonjeParent ? &iviceDonjeParent->transform() : nullptr;
    // The edge sits at the height of the cell above the dead one, so dead row 3 gives y = 4.
    engine::GameObject* edge = engine::Instantiate(
        donjaIvice, engine::Vector3(static_cast<float>(column), static_cast<float>(deadRow + 1), 2), {}, parent);
    if (edge) edge->SetName(LowerEdgeName(column, deadRow));
    return edge;
}

// Column and row are joined without a separator, so column 2, row 3 gives ivica23. Names stay
// distinct as long as both numbers have one digit.
std::string InGameManager::LowerEdgeName(int column, int deadRow) {
    return "ivica" + std::to_string(column) + std::to_string(deadRow);
}

// Switches just the renderer, so the tile object remains on the scene and can be shown again
// later. A cell without a tile or renderer is passed over.
void InGameManager::ShowDeadBackdrop(int column, int row, bool shown) {
    engine::GameObject* tile = engine::GameObject::Find("DeadHolder" + std::to_string(DeadHolderIndex(column, row)));
    if (auto* renderer = Extensions::Get<engine::SpriteRenderer>(tile)) renderer->enabled = shown;
}

// Builds a second matrix of the same size as the board, holding the jelly pieces that share cells
// with the playing pieces. glavnaMatrica is not touched.
void InGameManager::BuildJellyLayer(const LevelTable::Mission& mission) {
    jellyMatrica.assign(brojKolona, std::vector<engine::Ref<GemScript>>(brojVrsta));
    for (int r = 0; r < brojVrsta; ++r) {
        for (int c = 0; c < brojKolona; ++c) {
            const char digit = mission.LayerAt(c, r);
            if (digit == '0' || digit == 0) continue;
            GemScript* piece = NovaLoptica(c, r);
            if (!piece) continue;
            piece->gameObject().SetName("Jelly");
            piece->gameObject().layer = 2;
            const int layers = digit - '0';
            // The jelly kind is passed as a number: digit '1' becomes 13 and digit '2' becomes 14.
            piece->OfarbajSe(kBlackGem, layers + 12);
            jellyMatrica[c][r] = piece;
            // The total counts layers, not cells: the digits 1, 2 and 2 add 5.
            totalJelly += layers;
        }
    }
    startJelly = totalJelly;
}

void InGameManager::BuildBringDownLayer(const LevelTable::Mission& mission) {
    bringDownStartPos = mission.bringDownStartPos;
    bringDownEndPos = mission.bringDownEndPos;
    // Columns that the mission does not mention get -1, meaning no row, so both lists can be
    // indexed by any board column.
    bringDownStartPos.resize(brojKolona, -1);
    bringDownEndPos.resize(brojKolona, -1);
    // When every column has an end row no markers are placed, with world 2 level 17 as the
    // exception. Otherwise the markers show which columns count.
    const auto ends = std::count_if(bringDownEndPos.begin(), bringDownEndPos.end(), [](int e) { return e >= 0; });
    if (ends >= brojKolona && !(LoadWorld == 2 && LoadLevel == 17)) return;
    for (int c = 0; c < brojKolona; ++c) {
        const int e = bringDownEndPos[c];
        if (e >= 0)
            engine::Instantiate(znakZaDrop, engine::Vector3(static_cast<float>(c), static_cast<float>(e) - 0.9f, -3));
    }
}

// Applies the settings that follow the board in the table. It must run after the cells are built,
// because countdowns are armed on existing pieces; a countdown on an empty cell is skipped.
void InGameManager::ApplyTrailer(const LevelTable& table) {
    verovatnocaPadanja = table.verovatnocaPadanja;
    bombDropRate = table.bombDropRate;
    bombDefault = table.bombDefault;
    for (const LevelTable::Countdown& countdown : table.countdowns) {
        GemScript* piece = PieceAt(countdown.column, countdown.row);
        if (piece && !piece->CallMethod("ActivateBomb", countdown.value))
            engine::Log::Write("cell ", countdown.column, ":", countdown.row, ": the piece cannot arm a countdown");
    }
    rocketPositions.clear();
    for (const LevelTable::RocketStart& start : table.rocketPositions) rocketPositions.push_back({start.x, start.y});
    rocketRate = table.rocketRate;
    chameleonRate = table.chameleonRate;

    // The map exists only if the table has at least one exit. BuildLevel tests exactly this to
    // decide whether to build the fill chains.
    teleporteri.reset();
    for (const LevelTable::TeleporterExit& exit : table.teleporterExits) {
        if (!teleporteri) teleporteri.emplace();
        const std::string key = TeleporterKey(exit.column, exit.row);
        if (teleporteri->count(key))
            engine::Log::Write(table.name, ": teleporter exits ", key, " share one key; the later one is kept");
        (*teleporteri)[key] = TeleporterClass(exit.x1, exit.y1, exit.key);
        // Top corners use a different template, and the left one is turned to fit. The 8 is fixed,
        // so it means the top row and last column of a nine by nine board.
        const bool corner = exit.row == 8 && (exit.column == 0 || exit.column == 8);
        const engine::Vector3 turn =
            exit.row == 8 && exit.column == 0 ? engine::Vector3(0, 180, 180) : engine::Vector3();
        engine::Instantiate(corner ? "Tprter4" : "Tprter",
                            engine::Vector3(static_cast<float>(exit.column), static_cast<float>(exit.row), 0), turn);
    }
    // Entries are only drawn here; the links were stored with the exits. Their corners lie in row
    // 0, and this time the right one is turned.
    for (const LevelTable::TeleporterEntry& entry : table.teleporterEntries) {
        const bool corner = entry.row == 0 && (entry.column == 0 || entry.column == 8);
        const engine::Vector3 turn =
            entry.row == 0 && entry.column == 8 ? engine::Vector3(0, 180, 0) : engine::Vector3();
        engine::Instantiate(corner ? "Tprter3" : "Tprter2",
                            engine::Vector3(static_cast<float>(entry.column), static_cast<float>(entry.row), 0), turn);
    }
}

// Leaves a background tile visible under dead cells alone. Empty cells count as not dead, so their
// tiles are hidden too.
void InGameManager::HideLiveBackgrounds() {
    for (int r = 0; r < brojVrsta; ++r) {
        for (int c = 0; c < brojKolona; ++c) {
            const GemScript* piece = PieceAt(c, r);
            if (piece && IsDeadKind(piece->tipLoptice.gemType)) continue;
            ShowDeadBackdrop(c, r, false);
        }
    }
}

void InGameManager::PrepareDigRows(const LevelTable& table) {
    firstRow -= 1;
    engine::Log::Write(firstRow, "###################");
    if (engine::GameObject* line = engine::GameObject::Find("lineLevel")) {
        if (auto* renderer = line->GetComponent<engine::SpriteRenderer>()) renderer->enabled = true;
        // Translate moves the line from where it stands, so a second call would shift it again. If
        // firstRow was 3 it is now 2, and the line moves up by 2.5.
        line->transform().Translate(engine::Vector3(0, static_cast<float>(firstRow) + 0.5f, 0));
    }
    digPrefabs = table.digPrefabs;
    rotateDeadDig = table.rotateDeadDig;
}

// Turns a playable table into a running level. The order matters: sizes come first, then the
// pieces, and after them the steps that look pieces up, such as the trailer and the backgrounds.
void InGameManager::BuildLevel(const LevelTable& table) {
    bringDownOnScreen = 0;
    brojKolona = table.brojKolona;
    brojVrsta = table.brojVrsta;
    brojRazlBoja = table.brojRazlBoja;
    numberOfMissions = table.numberOfMissions;
    toAdd = table.toAdd;

    glavnaMatrica.assign(brojKolona, std::vector<engine::Ref<GemScript>>(brojVrsta));
    pomereneLoptice.assign(static_cast<size_t>(brojVrsta) * brojKolona, Cell{0, 0});
    // Rows go from the bottom up and columns from left to right. The run check, the lower edges
    // and the prepared pieces of level 5 all depend on this order.
    for (int r = 0; r < brojVrsta; ++r)
        for (int c = 0; c < brojKolona; ++c) BuildCell(table, c, r);

    engine::Log::Line("LoadTabe2");
    ReadMissions(table);
    engine::Log::Line("LoadTabeFinish");
    MissionTotals();

    ApplyTrailer(table);
    engine::Log::Line("endTable");
    HideLiveBackgrounds();
    if (IsDigMission()) PrepareDigRows(table);
    if (IsTimeMission()) StartRoutine("gameCountDown");

    engine::Log::Line("SetUpMissionText");
    SetUpMissionText();
    SetMissionText();
    proveriLance = true;
    onlyOnce = false;
    checkForAvaiableMoves();

    engine::Log::Line("otvoriVrata");
    Invoke("otvoriVrata", 1.7f);
    engine::Log::Line("TutorialHandler check");
    // The limit here is 6, one more than for the fixed colours: level 6 runs the tutorial too, but
    // without setting the mission text a second time.
    if (FirstPlay(6)) {
        if (LoadLevel != 6) SetMissionText();
        TutorialHandler();
    }
    if (teleporteri) BuildFillChains();
}
