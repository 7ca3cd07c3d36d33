// The restart in place: the end-of-level state is cleared, the stage opens again, every live piece
// flies off the board, and the board, its layers, hazards and goal counts are built again from
// the same level table with fresh colours; the kinds, goal colours and teleporters stay.
#include <algorithm>
#include <string>

#include "board/Gem.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "level/LevelTable.h"
#include "levelflow/GoalMeter.h"
#include "levelflow/GoalTable.h"
#include "levelflow/LevelScreens.h"
#include "pieces/GemScript.h"

namespace {

// Six waits of 0.2 seconds give the old pieces about 1.2 seconds to leave before the new board is
// built.
constexpr int kFlyOutWaits = 6;
constexpr float kFlyOutWait = 0.2f;

// FlyOutBoard asks this of the first mission only, to leave the goal meter alone for these kinds.
bool IsBalanceOrDig(GameTypes kind) {
    return kind == GameTypes::BalanceTurns || kind == GameTypes::BalanceTime || kind == GameTypes::DigTurns ||
           kind == GameTypes::DigTime;
}

// Scale zero is how a hidden object is recognised here; it may still exist and be found by name. A
// null object counts as not shown.
bool Shown(const engine::GameObject* object) { return object && object->transform().localScale != engine::Vector3{}; }

// Refreshes counts in place so that the entries keep the colours drawn at the first build. Only
// the overlap is touched: three entries against two goals leave the third as it was. keepKind
// protects a type that did not come from the goal's letter.
void TakeGoalCounts(std::vector<InGameManager::CandyForCollecting>& entries, const LevelTable::GoalList& goals,
                    bool keepKind) {
    const size_t count = std::min(entries.size(), goals.size());
    for (size_t i = 0; i < count; ++i) {
        entries[i].number = goals[i].number;
        if (!keepKind) entries[i].tip = goals[i].Tip();
    }
}

// True as soon as one goal names a special kind; an empty list gives false.
bool HasKindLetter(const LevelTable::GoalList& goals) {
    return std::any_of(goals.begin(), goals.end(), [](const LevelTable::GoalEntry& g) { return g.letter != 0; });
}

}  // namespace

// Runs as a coroutine in two parts. The stage reset up to the restarting check happens on every
// call; the board work after it happens once at a time. It clears the old state, flies the pieces
// out, waits, reads the table again, rebuilds, and ends in FinishRestart, which clears restarting
// again.
engine::Routine InGameManager::RestartBoard() {
    engine::Log::Line("RestartBoard!");
    jumping = 0;
    readyToFinish = false;
    vagicaFail = false;
    killedByLoop = false;
    popuniTabluBezPoteza = 0;
    otvoriVrata();
    // Whichever of the six was showing, this leaves Lopov active and the other five inactive. Each
    // is tested for null first.
    for (const auto* thief : {&Lopov2, &Lopov3, &Lopov4, &Lopov5, &Lopov6})
        if (*thief && (*thief)->activeSelf()) (*thief)->SetActive(false);
    if (Lopov && !Lopov->activeSelf()) Lopov->SetActive(true);
    animiranjeDoKraja = false;
    // A second press replays the stage only; the running restart goes on.
    if (restarting) co_return;

    // Set before the first co_await, so a call that arrives during any of the waits stops at the
    // check above instead of clearing a half-built board.
    restarting = true;
    EnableMake();
    // Must be zeroed before the rebuild, because FinishRestart reads the count of the new board to
    // decide about EnableMake.
    numberOfSpecial = 0;
    digRepetition = 0;
    if (Shown(engine::GameObject::Find("KaBOOM"))) LevelScreens::Hide("KaBOOM", "Kaboom");
    if (engine::GameObject* balloon = engine::GameObject::Find("Baloon HOLDER"); Shown(balloon))
        if (balloon->transform().childCount() > 0)
            if (auto* animator = Extensions::Animator(balloon->transform().GetChild(0)))
                animator->Play("Baloon explode");
    // Stays false through the waits and the rebuild, until FinishRestart sets it again.
    potezDozvoljen = false;
    bombOnScreen = 0;
    SoundManager::PlaySound("soundShuffle");
    EndOfMove.Clear();
    EndOfMoveRocket.Clear();
    bringDownOnScreen = 0;
    bringDownNumber = 0;
    // What the old board left to spawn goes with it; the rebuild counts it afresh.
    bringDownNumberToSpawn = 0;
    shuffling = false;
    shufflingStart = 0;
    // The shuffle is stopped before the pieces on its list are destroyed and the list is emptied.
    StopRoutine("ShuffleBoard");
    for (const engine::Ref<GemScript>& left : listaZaShuffle)
        if (left) engine::Destroy(&left->gameObject());
    // FlyOutBoard fills both lists again with the pieces it sends off, so they have to start empty
    // and at equal length.
    listaZaShuffle.clear();
    pozicijeZaShuffle.clear();
    co_await engine::NextFrame{};

    FlyOutBoard();
    for (int wait = 0; wait < kFlyOutWaits; ++wait) co_await engine::Seconds{kFlyOutWait};

    const std::string path = GoalTable::Path(LoadWorld, LoadLevel);
    // A table that cannot be loaded goes on as empty text, so it meets the same reader and the
    // same check as a damaged one.
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    const LevelTable table = ReadLevelTable(text.value_or(""), path.substr(path.rfind('/') + 1));
    // The rebuild walks the existing grid with the present brojKolona and brojVrsta and does not
    // resize it. An eight by nine board therefore cannot take a table of nine by nine.
    if (!table.Playable() || table.brojKolona != brojKolona || table.brojVrsta != brojVrsta) {
        engine::Log::Write(path, ": the table no longer builds this board (", table.refusal,
                           "); the restart leaves it empty");
    } else {
        RebuildBoard(table);
    }
    // Reached on both branches, so a refused table still clears restarting and allows moves again.
    FinishRestart();
}

// Moves the live pieces out of the grids and onto listaZaShuffle, leaving empty cells for the
// rebuild. Dead cells and pieces already marked for destruction are passed over. Dig levels lose
// their dead cells too, and jelly levels send off the jelly layer in the same way.
void InGameManager::FlyOutBoard() {
    LevelScreens::PlayState("Shuffler_0", "Shuffle izlazi");
    if (tipNivoa.empty() || !IsBalanceOrDig(tipNivoa[0])) GoalMeter::Show(1, 0);
    const auto flyOut = [this](Matrica& grid, int column, int row) {
        GemScript* piece = grid[column][row].get();
        if (!piece || piece->markedForDestroy || piece->tipLoptice.IsDead()) return;
        // The piece and its cell are added together, so one index fits both lists.
        listaZaShuffle.emplace_back(piece);
        pozicijeZaShuffle.push_back(CellAt(column, row));
        TakeOffMovingList(*piece);
        piece->MoveOutRestart();
        // Only the grid's reference is dropped here, after the last use of the raw pointer; the
        // list still holds the piece while it flies out.
        grid[column][row] = nullptr;
    };
    for (int column = 0; column < brojKolona; ++column)
        for (int row = 0; row < brojVrsta; ++row) flyOut(glavnaMatrica, column, row);
    if (IsDigMission()) {
        StartRoutine("ResetDrill");
        // Dead cells travel with a scrolled board: they are made again where the table has them.
        for (int row = 0; row < brojVrsta; ++row) {
            for (int column = 0; column < brojKolona; ++column) {
                GemScript* piece = PieceAt(column, row);
                if (!piece || !piece->tipLoptice.IsDead()) continue;
                engine::Destroy(&piece->gameObject());
                glavnaMatrica[column][row] = nullptr;
                if (rotateDeadDig) ShowDeadBackdrop(column, row, false);
            }
        }
        // Counting down keeps the remaining indices valid even if a destroyed child leaves its
        // parent at once.
        if (iviceDonjeParent)
            for (int i = iviceDonjeParent->transform().childCount() - 1; i >= 0; --i)
                engine::Destroy(&iviceDonjeParent->transform().GetChild(i)->gameObject());
    }
    // The jelly grid is walked by its own sizes, which need not match the board's, so an empty
    // grid is simply passed over.
    if (IsJellyMission())
        for (int column = 0; column < static_cast<int>(jellyMatrica.size()); ++column)
            for (int row = 0; row < static_cast<int>(jellyMatrica[column].size()); ++row)
                flyOut(jellyMatrica, column, row);
    // The old countdown must not run on into the rebuilt level; FinishRestart starts the clock
    // again for time missions.
    StopRoutine("gameCountDown");
    LevelScreens::EnableRenderer("Odbrojavanje", false);
}

// The order matters: cells first, then missions, then the trailer, whose countdowns are given to
// pieces looked up on the finished board. The caller has already checked that the table has the
// board's size.
void InGameManager::RebuildBoard(const LevelTable& table) {
    score = 0;
    LevelScreens::SetText("scoreText", "0");
    brojRazlBoja = table.brojRazlBoja;
    numberOfMissions = table.numberOfMissions;
    toAdd = table.toAdd;
    const bool remakeDead = IsDigMission();
    for (int row = 0; row < brojVrsta; ++row) {
        for (int column = 0; column < brojKolona; ++column) {
            const char letter = table.Cell(column, row);
            const bool deadOrNone = letter == 'M' || letter == 'D' || letter == 'N';
            // A missing cell stays missing; a dead one stays where it stood unless it travelled.
            if (deadOrNone && (letter == 'N' || !remakeDead)) continue;
            GemScript* piece = NovaLoptica(column, row);
            if (!piece) continue;
            if (deadOrNone) {
                // Dead cells are painted where they are made and do not fly in, unlike the live
                // pieces below.
                piece->OfarbajSe(static_cast<int>(Gem::RandomEnum<GemColorEnum>(0, brojRazlBoja)),
                                 std::string(1, letter));
            } else {
                // The piece is put outside the board before MoveBackRestart is called, so it comes
                // in from there rather than appearing in its cell.
                piece->transform().SetPosition(pozitionOutside);
                piece->MoveBackRestart();
                piece->OfarbajSe(BojaBezLanca(table, column, row, false), std::string(1, letter));
            }
            glavnaMatrica[column][row] = piece;
            // Asked after OfarbajSe has been given the table's letter, so the type belongs to the
            // new cell. The flag is only ever raised here.
            if (piece->tipLoptice.gemType == GemTypeEnum::Contagious) foundContagious = true;
        }
    }
    // A second pass is needed because the edge depends on the cell one row up, and rows are filled
    // in rising order. While row 2 is being filled, row 3 is still empty.
    if (remakeDead) {
        for (int row = 0; row < brojVrsta; ++row) {
            for (int column = 0; column < brojKolona; ++column) {
                const GemScript* piece = PieceAt(column, row);
                const bool dead = piece && piece->tipLoptice.IsDead();
                // Called for live and empty cells as well, so a backdrop is also turned off where
                // no dead cell stands.
                if (rotateDeadDig) ShowDeadBackdrop(column, row, dead);
                const GemScript* above = PieceAt(column, row + 1);
                if (dead && above && !above->tipLoptice.IsDead()) PlaceLowerEdge(column, row);
            }
        }
    }
    ReloadMissions(table);
    // The remaining counts go back to the totals that MissionTotals worked out when the level was
    // first built.
    totalSoFar = totalCollect;
    totalSoFarRocket = totalRocket;
    ReloadTrailer(table);
}

// Does for the restart what ReadMissions does for the first build, but keeps tipNivoa and the goal
// entries. Missions are paired by index and the kind comes from tipNivoa, not from the table.
// Taking the smaller of the two sizes keeps both lookups in range.
void InGameManager::ReloadMissions(const LevelTable& table) {
    const int tier = std::clamp(startStars, 1, 3);
    const size_t missions = std::min(table.missions.size(), tipNivoa.size());
    for (size_t m = 0; m < missions; ++m) {
        const LevelTable::Mission& mission = table.missions[m];
        const GameTypes kind = tipNivoa[m];
        const int at = mission.tierValue[static_cast<size_t>(tier - 1)];
        const LevelTable::GoalList& goals = mission.tierGoals[static_cast<size_t>(tier - 1)];
        const auto movesOrSeconds = [&](int value) {
            if (LevelTable::IsTimeKind(kind))
                SetSeconds(value);
            else
                SetMoves(value);
        };
        switch (kind) {
            case GameTypes::PointsTurns:
            case GameTypes::PointsTime:
                levelScoreCap = static_cast<float>(at);
                movesOrSeconds(mission.movesOrSeconds);
                break;
            case GameTypes::BringDownTurns:
            case GameTypes::BringDownTime:
                bringDownNumber = mission.bringDownCount;
                bringDownNumberToSpawn += mission.bringDownCount;
                movesOrSeconds(at);
                bringDownStartPos = mission.bringDownStartPos;
                bringDownEndPos = mission.bringDownEndPos;
                // Columns missing from the table's lists are filled with -1 and surplus ones cut
                // off, so each board column has an entry.
                bringDownStartPos.resize(brojKolona, -1);
                bringDownEndPos.resize(brojKolona, -1);
                break;
            case GameTypes::CollectTurns:
            case GameTypes::CollectTime:
                TakeGoalCounts(collectCandyRegular, goals, false);
                movesOrSeconds(mission.movesOrSeconds);
                break;
            case GameTypes::JellyTurns:
            case GameTypes::JellyTime: {
                movesOrSeconds(at);
                // FlyOutBoard has already emptied the old layer, so its total is dropped before
                // the new layer is built.
                totalJelly = 0;
                BuildJellyLayer(mission);
                for (const auto& column : jellyMatrica) {
                    for (const engine::Ref<GemScript>& layer : column) {
                        // Cells without jelly have no piece to bring in. The others come in from
                        // outside, like the pieces of the board.
                        if (!layer) continue;
                        layer->transform().SetPosition(pozitionOutside);
                        layer->MoveBackRestart();
                    }
                }
                if (IsTurnMission()) SetMissionText();
                if (jellyPunjenje && jellyPunjenje->activeInHierarchy()) GoalMeter::Show(1, 0);
                break;
            }
            case GameTypes::RocketTurns:
            case GameTypes::RocketTime:
                // The type is kept, since ReadRocketMission set it to rocket without looking at
                // the letter.
                TakeGoalCounts(collectCandyRocket, goals, true);
                movesOrSeconds(mission.movesOrSeconds);
                break;
            case GameTypes::BalanceTurns:
            case GameTypes::BalanceTime: {
                const LevelTable::GoalList& right = mission.tierRightPan[static_cast<size_t>(tier - 1)];
                TakeGoalCounts(collectCandy, goals, false);
                TakeGoalCounts(collectCandy2, right, false);
                // The entries are not built again here, so GoalEntries does not run and the
                // tutorial has to be asked for separately. One letter in either pan is enough.
                if (HasKindLetter(goals) || HasKindLetter(right)) SpecialGoalTutorial(kind);
                movesOrSeconds(mission.movesOrSeconds);
                if (LevelTable::IsTimeKind(kind)) SetMoves(movesSoFar);
                maxBalanceGap = mission.maxBalanceGap;
                break;
            }
            case GameTypes::DigTurns:
            case GameTypes::DigTime:
                digLevel = at;
                currentDigLevel = at;
                movesOrSeconds(mission.movesOrSeconds);
                firstRow = mission.firstRow - 1;
                break;
        }
    }
}

void InGameManager::ReloadTrailer(const LevelTable& table) {
    // The table's reader guards the trailer: a line it could not read is 0 here, and the restart
    // still finishes (clock, goal text, move check).
    verovatnocaPadanja = table.verovatnocaPadanja;
    bombDropRate = table.bombDropRate;
    bombDefault = table.bombDefault;
    for (const LevelTable::Countdown& countdown : table.countdowns) {
        // The table may name a cell that holds no piece, for instance an 'N' cell; the countdown
        // is then logged and dropped.
        if (GemScript* piece = PieceAt(countdown.column, countdown.row))
            piece->ActivateBombNov(countdown.value);
        else
            engine::Log::Write("RestartBoard: no piece at ", countdown.column, ":", countdown.row,
                               " for a countdown of ", countdown.value);
    }
    // Cleared first, otherwise each restart would append the same starting positions once more.
    rocketPositions.clear();
    for (const LevelTable::RocketStart& start : table.rocketPositions) rocketPositions.push_back({start.x, start.y});
    rocketRate = table.rocketRate;
    setRocket = false;
    speedUpRocket = 0;
    rocketTurnHelper = false;
    chameleonRate = table.chameleonRate;
}

// Closes every restart, including one whose table was refused, so nothing here may rely on a
// filled board. Balance levels get their DodajUTeglu call before the mission text is set.
void InGameManager::FinishRestart() {
    if (LevelTypeContainsAny({GameTypes::BalanceTime, GameTypes::BalanceTurns})) DodajUTeglu();
    if (IsTimeMission()) RestartClock();
    SetMissionText();
    // The rebuilt board's colour bombs were counted as they were made.
    if (numberOfSpecial <= 0) EnableMake();
    // From here on a new call does the full restart again rather than replaying the stage only.
    restarting = false;
    potezDozvoljen = true;
    endOfGame = false;
    proveriLance = true;
    win = false;
    onlyOnce = false;
    // As at the set-up: the rebuilt board's first still frame takes the new hazards' skip flags.
    rocketEndMove = false;
    // Comes last, when the board is in place and the flags above have their starting values.
    checkForAvaiableMoves();
}
