#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/CollectTypeEnum.h"
#include "board/Gem.h"
#include "board/GemColorEnum.h"
#include "board/SwapGrid.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "level/GameTypes.h"
#include "level/LevelTable.h"
#include "level/TeleporterClass.h"
#include "pieces/GemScript.h"
#include "pieces/LevelEndFlag.h"
#include "services/ProgressKeys.h"

namespace engine {
class Animation;
class Animator;
class AudioSource;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

class FallRoute;
class ShopPopups;

// The level scene's controller on "_Root_". It reads the level table, builds the board with its
// layers, hazards, teleporters and missions, and holds the level's shared state: instance fields
// live for one load of the scene, statics for the whole run (the hand-over from the map, the
// moving list and the move events the pieces use). The state comes first, by subject; then the
// behaviour, one section per source file, the file named in the section's heading.
class InGameManager final : public engine::Component {
    GEMFALL_COMPONENT(InGameManager)
public:
    // The method table and the scene fields: level/InGameManager.cpp.
    static void Describe(engine::TypeBuilder<InGameManager>& type);

    // One goal entry: items still to collect, the colour counted when the kind is All, the kind.
    struct CandyForCollecting {
        int number = 0;
        GemColorEnum boja = GemColorEnum::Red;
        CollectTypeEnum tip = CollectTypeEnum::All;
        friend bool operator==(const CandyForCollecting&, const CandyForCollecting&) = default;
    };

    // Grid of pieces indexed [column][row], row 0 at the bottom; an empty reference is no piece.
    using Matrica = std::vector<std::vector<engine::Ref<GemScript>>>;
    using Cell = engine::Vector2;  // whole cell coordinates; (-1, -1) is none

    // ==== State ====

    // ---- Hand-over and level identity ----
    inline static int LoadWorld = 9;
    inline static int LoadLevel = 8;
    inline static int startStars = -1;  // -1: the next set-up works the star tier out
    inline static bool NextLevel = false;
    inline static int levelInRow = 0;
    inline static int whatMusic = 2;

    // ---- Moves, score and clock ----
    inline static int score = 0;
    inline static int startMoves = 50;
    inline static int movesSoFar = 50;
    inline static int startSeconds = 500;
    inline static int secondsSoFar = 500;
    inline static bool paused = false;
    inline static LevelEndFlag endOfGame;
    inline static bool potezDozvoljen = false;

    // ---- Board and the board engine's working state ----
    int brojKolona = 25;
    int brojVrsta = 20;
    int brojRazlBoja = 6;
    int potrebanBrZaLanac = 3;
    Matrica glavnaMatrica;
    Matrica jellyMatrica;
    inline static std::vector<engine::Ref<GemScript>> brojLopticaKojeSeKrecu;
    inline static engine::Event<> EndOfMove;
    inline static engine::Event<> EndOfMoveRocket;
    inline static float brzinaPada = 0;
    inline static float brzinaRokade = 0;
    inline static Cell selektovanaLoptica{-1, -1};
    Cell objectToCheck1;
    Cell objectToCheck2;
    bool proveriRupe = false;
    bool proveriLance = false;
    bool proveriLanceSmall = false;
    bool checkForMoves = false;
    inline static bool killBomb = false;
    inline static bool destroyAgain = false;
    inline static GemColorEnum destroyedBoja = GemColorEnum::Red;
    int aktivneBombe = 0;
    bool destroyBombAgain = false;
    Cell wherebomb;
    inline static std::vector<engine::Ref<engine::GameObject>> destroyBombAgainList;
    std::vector<int> overTable;
    // Keyed by the exit cell's column then row in decimal; none on a level without teleporters.
    std::optional<std::map<std::string, TeleporterClass>> teleporteri;
    std::vector<std::vector<Cell>> _teleportList;
    int comboMultiplier = 1;
    bool switchV = false;
    int pointsInTurn = 0;
    int numberOfSpecial = 0;
    int popuniTabluBezPoteza = 0;
    bool killedByLoop = false;
    // No move was found after the reshuffles: nothing a continue could undo.
    bool killedByNoMoves = false;
    bool onece = false;
    bool oneMove = false;
    bool skipOnce = false;
    bool shuffleInThisMove = false;
    bool rocketEndMove = false;
    bool everyOther = false;
    bool readyToFinish = false;
    engine::Ref<GemScript> finishingRocket;  // the rocket whose explosion readyToFinish waits for
    int jumping = 0;
    bool destroyedContagious = false;
    bool foundContagious = false;
    int toRememberShuffle = 0;
    bool shuffling = false;
    float shufflingStart = 0;
    std::vector<engine::Ref<GemScript>> listaZaShuffle;
    std::vector<Cell> pozicijeZaShuffle;
    bool restarting = false;
    Cell animirana1{-1, -1};
    Cell animirana2{-1, -1};
    std::vector<engine::Vector3> pozicijeZaKamenPartikle;
    bool isCorutineRunning = false;
    inline static std::vector<Cell> pomereneLoptice;
    inline static int brojPomerenihLoptica = 0;
    inline static int animacija = 0;
    inline static bool readyToFall = true;
    engine::Vector3 pozitionOutside{4, -1.65f, 0};

    // ---- Missions and goal counters ----
    int numberOfMissions = 1;
    std::vector<GameTypes> tipNivoa;
    int toAdd = 5;
    float levelScoreCap = 200;
    std::vector<CandyForCollecting> collectCandyRegular;
    std::vector<CandyForCollecting> collectCandyRocket;
    std::vector<CandyForCollecting> collectCandy;
    std::vector<CandyForCollecting> collectCandy2;
    int totalCollect = 0;
    int totalSoFar = 0;
    int totalRocket = 0;
    int totalSoFarRocket = 0;
    int bringDownNumber = 0;
    int startBringDown = 0;
    int bringDownNumberToSpawn = 0;
    int bringDownOnScreen = 0;
    int bringFromPrevious = 0;
    std::vector<int> bringDownStartPos;
    std::vector<int> bringDownEndPos;
    int totalJelly = 0;
    int startJelly = 0;
    int digLevel = 0;
    int currentDigLevel = 0;
    inline static int firstRow = 5;
    std::vector<std::string> digPrefabs;  // per row (0 at the bottom), three characters per column
    int digRepetition = 0;
    bool rotateDeadDig = false;
    bool animatingMovement = false;
    bool movingUp = false;
    int maxBalanceGap = 10;
    float targetTime = 0.5f;
    bool isBalanceRunning = false;
    bool vagicaFail = false;
    engine::Ref<engine::GameObject> balanceAnim;

    // ---- Hazards from the table's trailer ----
    float verovatnocaPadanja = 0;
    float bombDropRate = 0;
    int bombDefault = 0;
    int bombOnScreen = 0;
    // Countdown bombs the refill brought in once the level had ended, unarmed; a bought continue
    // arms them.
    std::vector<engine::Ref<GemScript>> unarmedRefillBombs;
    std::vector<Cell> rocketPositions;
    float rocketRate = 0;
    int rocketOnScreen = 0;
    bool setRocket = false;
    bool rocketTurnHelper = false;
    float speedUpRocket = 0;
    bool endRocketGame = false;
    float chameleonRate = 0;

    // ---- Boosters ----
    engine::Ref<engine::GameObject> HolderKill;
    engine::Ref<engine::GameObject> HolderShuffle;
    engine::Ref<engine::GameObject> HolderMake;
    std::string killActiveSprite;
    std::string killUnactiveSprite;
    std::string shuffleActiveSprite;
    std::string shuffleUnactiveSprite;
    std::string makeActiveSprite;
    std::string makeUnactiveSprite;
    bool killSwitch = false;
    engine::Ref<engine::GameObject> zapamcenKlik;
    bool killSwitchDrag = false;
    bool makeSpecialDrag = false;
    bool shuffleDrag = false;
    float startPomeraj = 0;
    float killSwitchStart = 3.387394f;
    float makeSpecialStart = 6.693573f;
    float shuffleStart = 0.104497f;

    // ---- Input, hint and idle ----
    engine::Ref<engine::GameObject> clickedOn;
    engine::Vector3 scaleSave;
    bool firsClick = false;
    bool waitForNext = false;
    float idle = 0;
    float idleStart = 0;
    float previousLoptice = 0;
    float reapeat = 0;
    float previousBomb = 0;
    float reapeatB = 0;
    bool onlyOnce = false;

    // ---- Screens and end of level ----
    bool kupovinaSrca = false;
    bool inAppOut = false;
    bool outOfLives = false;
    bool win = false;
    bool animiranjeDoKraja = false;
    bool pustiPrase = false;
    // The fail screen's continue offer waits for its answer: leaving now costs the level's life.
    bool continueOfferOpen = false;
    // A way out has started (a curtain closes): no more input reaches the level.
    bool leavingLevel = false;
    // The rate prompt is out over the closed transition curtain: only it takes input.
    bool ratePromptOut = false;

    // ---- Tutorials ----
    bool tutorijalActive = false;
    bool tutorijalOnThisLevel = false;
    int tutorijalNededOverride = 0;
    std::string tutorialMaterijal;  // material name
    engine::Ref<engine::GameObject> tutorijalHolder;

    // ---- Scene references found by name at set-up ----
    engine::Ref<engine::AudioSource> soundLoadingOdlazi, soundLoading, soundConnect3Combo1, soundConnect3Combo1v2,
        soundConnect3Combo2, soundConnect3Combo3, soundConnect3Combo4, soundConnect3Combo5, soundDestroyBomb,
        soundDestroyFrozen, soundDestroyInfected, soundDestroyStone, soundDestroyStriped, soundDestroySuper,
        soundExcellent, soundBombAndBomb, soundBombAndSuper, soundStripedAndBomb, soundStripedAndStriped,
        soundStripedAndSuper, soundSuperAndSuper, soundMakeBomb, soundMakeInfected, soundMakeStriped, soundMakeSuper,
        soundMarvellous, soundReplaceWrong, soundSweet, soundTerrific;
    engine::Ref<engine::ParticleSystem> bljesakCrnaUbija, bljesak, bljesakSpecijalna, bljesakBomba, bljesakPoeni,
        bljesakKamenPuca, bljesakHorizontalna1, bljesakHorizontalna2, bljesakHorizontalna3, bljesakVertikalna1,
        bljesakVertikalna2, bljesakVertikalna3;
    engine::Ref<engine::TextMesh> timeSoFar1, timeSoFar2, timeSoFar3, timeSoFar4;
    engine::Ref<engine::GameObject> pauzaHolder;
    engine::Ref<engine::Animator> listicZaPoteze;
    engine::Ref<engine::SpriteRenderer> comboSpriteRenderer;
    engine::Ref<engine::GameObject> lopticeHolder;
    engine::Ref<engine::GameObject> iviceDonjeParent;

    // ---- Bound in the scene ----
    // Templates (names under assets/templates).
    std::string lopticaObjekat = "Loptica";
    std::string dropDownAlien, jumperPrefab, rocketPrefab, killerBomb, chameleonMarkPrefab, SpecialAnimation, ScoreText,
        znakZaDrop, donjaIvice, loadingStuff, intro2;
    // Meters shown by mission kind.
    engine::Ref<engine::GameObject> poeniPunjenje, collectPunjenje, bringDownPunjenje, jellyPunjenje, rocketPunjenje,
        balance, dig, malecakBroji;
    // Sprite names.
    std::vector<std::string> Sprites;
    std::string jelly, jelly2;
    std::vector<std::string> comboSprites;
    std::vector<std::string> ikoneZaMisije;
    std::string Zvezde3, soundOnSprite, soundOffSprite, musicOnSprite, musicOffSprite;
    // Material names of the goal text's icons.
    std::string genericFontMaterial, bringMaterial, jellyMaterial, collectMaterial, ballanceMaterial, rocketMaterial;
    engine::Ref<engine::ParticleSystem> bljesakKameleon;
    engine::Ref<engine::GameObject> Lopov, Lopov2, Lopov3, Lopov4, Lopov5, Lopov6, dim, dim2;

    // ==== Behaviour: one section per file, each named in its heading ====

    // ---- Scene set-up and the entry points: level/InGameManagerSetUp.cpp ----
    void SetUp() override { SetUpScene(); }
    void Start() override { FitCamera(); }
    void PauseChanged(bool paused) override;
    void SetUpScene();
    void FitCamera();
    void MusicLooper();
    // Works out the star tier of a play from the saved stars of (world, level) and its world's
    // three-star mode: stored stars + 1 in three-star mode, else 1; above 3 back to 1.
    static int StarTier(int world, int level);

private:
    // The steps of SetUpScene, in its order.
    void TakeLaunchLevel();
    void UnlockBoosters();
    void StartCounters();
    void EnterScene();
    void ShowSoundSwitches() const;
    void PlaceHud();
    void SetUpGoalTexts();
    void PrepareBoard();
    void SetUpTexts();
    void SetText(std::string_view objectName, const std::string& text, bool rowSplit);
    void BindSceneObjects();
    void BindParticles();
    // Tells the next scene which scene it was entered from.
    static void SetPreviousLevel(const std::string& sceneName);
    // The level given on the command line is handed over once, at the first set-up of the run.
    inline static bool launchLevelTaken = false;
    friend class GameRunState;
    // The sound switches as the sound manager keeps them.
    static bool SoundOn();
    static bool MusicOn();

public:
    // ---- Level build: level/InGameManagerBoard.cpp ----
    // Reads "Tables/TableLevel" + the global level number (and the first-play companion table)
    // and builds the level.
    void InicijalizujTablu();
    // Builds the board, layers, missions and hazards of an already read table.
    void BuildLevel(const LevelTable& table);
    static int GlobalLevelNumber() { return ProgressKeys::GlobalLevel(LoadWorld, LoadLevel); }
    // World 1, a level up to maxLevel, tier 1, and the level never won yet.
    static bool FirstPlay(int maxLevel);
    // The scene's dead-cell tile of a cell ("DeadHolder" + this number): the tiles form a grid
    // of kDeadHolderColumns columns.
    static constexpr int kDeadHolderColumns = 9;
    static int DeadHolderIndex(int column, int row) { return row * kDeadHolderColumns + column; }
    static void ShowDeadBackdrop(int column, int row, bool shown);
    // The lower edge drawn over a dead cell with a live cell above it, at the cell above, named
    // LowerEdgeName of the dead cell so that a dig scroll carries it along.
    engine::GameObject* PlaceLowerEdge(int column, int deadRow);
    static std::string LowerEdgeName(int column, int deadRow);

private:
    GemScript* NovaLoptica(int c, int r);
    int NeighbourMatches(int c, int r, int colour) const;
    int BojaBezLanca(const LevelTable& table, int c, int r, bool level6) const;
    void BuildCell(const LevelTable& table, int c, int r);
    void BuildJellyLayer(const LevelTable::Mission& mission);
    void BuildBringDownLayer(const LevelTable::Mission& mission);
    void ApplyTrailer(const LevelTable& table);
    void HideLiveBackgrounds();
    void PrepareDigRows(const LevelTable& table);

public:
    // ---- Teleporter fill chains: level/InGameManagerFillChains.cpp ----
    std::vector<Cell>& NastaviListu(int i, int j, std::vector<Cell>& nastavak);
    void SortTpList();
    bool IsInColumn(const std::vector<Cell>& vec) const;
    static int returnListIndex(const std::vector<Cell>& vec);

private:
    void BuildFillChains();
    bool IsTeleporterExit(int c, int r) const;
    bool IsTeleporterEntry(int c, int r) const;
    bool Marked(int c, int r) const;
    void Mark(int c, int r);

    // ---- Mission build: level/InGameManagerMissions.cpp ----
    void ReadMissions(const LevelTable& table);
    // The steps of ReadMissions: the first mission's meter, then each mission's goals and clock.
    void ShowMissionMeter(GameTypes kind);
    void ReadMission(const LevelTable::Mission& mission, int tier);
    void ReadRocketMission(const LevelTable::Mission& mission, int tier);
    void ReadDigMission(const LevelTable::Mission& mission, int tier);
    void SetMoves(int moves);
    void SetSeconds(int seconds);
    std::vector<CandyForCollecting> GoalEntries(const LevelTable::GoalList& goals, GameTypes kind,
                                                const std::vector<CandyForCollecting>* leftPan);
    void SpecialGoalTutorial(GameTypes kind);
    void MissionTotals();

public:
    // ---- Mission queries: level/InGameManagerQueries.cpp ----
    bool LevelTypeContains(GameTypes tip) const;
    bool LevelTypeContainsAny(std::initializer_list<GameTypes> tips) const;
    bool IsJellyMission() const;
    // Collect and balance missions count cleared pieces against goal entries; rocket missions too.
    bool IsCollectingWithoutRockets() const;
    bool IsCollectingMission() const;
    bool IsTurnMission() const;
    bool IsTimeMission() const;
    bool IsDigMission() const;

private:
    uint32_t MissionBits() const;

public:
    // ---- Headless dumps and scripted painting: level/InGameManagerDumps.cpp ----
    std::string BoardDump() const;
    std::string StateDump() const;
    // The object the last press hit (`clickedOn`) and, for a piece, the cell it holds.
    std::string PressedDump() const;
    // Repaints the piece at (column, row) with a colour letter and a kind letter; false when
    // the cell holds no piece or the letters are not a colour and a kind.
    bool PaintCell(int column, int row, char colour, char kind);

    // ---- Grid access: board/InGameManagerGrid.cpp ----
    static Cell CellAt(int column, int row) { return {static_cast<float>(column), static_cast<float>(row)}; }
    // The look-ups are defined here: the board scans call them for every cell they pass.
    // Whether (column, row) is a cell of the grid.
    bool InBoard(int column, int row) const {
        return column >= 0 && row >= 0 && column < static_cast<int>(glavnaMatrica.size()) &&
               row < static_cast<int>(glavnaMatrica[static_cast<size_t>(column)].size());
    }
    bool InBoard(Cell cell) const { return InBoard(static_cast<int>(cell.x), static_cast<int>(cell.y)); }
    // The piece at a cell, none outside the board (the neighbour scans ask past the edges).
    GemScript* PieceAt(int column, int row) const {
        return InBoard(column, row) ? glavnaMatrica[static_cast<size_t>(column)][static_cast<size_t>(row)].get()
                                    : nullptr;
    }
    GemScript* PieceAt(Cell cell) const { return PieceAt(static_cast<int>(cell.x), static_cast<int>(cell.y)); }
    // The piece at a cell unless it has been cleared; none outside the board.
    GemScript* LivePieceAt(int column, int row) const {
        GemScript* piece = PieceAt(column, row);
        return piece && !piece->markedForDestroy ? piece : nullptr;
    }
    GemScript* LivePieceAt(Cell cell) const { return LivePieceAt(static_cast<int>(cell.x), static_cast<int>(cell.y)); }
    bool proveriPozicijuUMatrici(int x, int y) const { return LivePieceAt(x, y) != nullptr; }
    // Puts a piece (or none) in a cell; a cell outside the board is a broken invariant and
    // changes nothing.
    void SetPieceAt(Cell cell, GemScript* piece);
    // Calls visit(piece, cell) for every live piece, column by column from the left, each column
    // from the bottom up.
    template <typename Visit>
    void ForEachLivePiece(Visit&& visit) const {
        for (int c = 0; c < brojKolona; ++c)
            for (int r = 0; r < brojVrsta; ++r)
                if (GemScript* piece = LivePieceAt(c, r)) visit(*piece, CellAt(c, r));
    }
    // Whether some live piece passes the test, asked in the same order.
    template <typename Test>
    bool AnyLivePiece(Test&& test) const {
        for (int c = 0; c < brojKolona; ++c)
            for (int r = 0; r < brojVrsta; ++r)
                if (const GemScript* piece = LivePieceAt(c, r); piece && test(*piece)) return true;
        return false;
    }
    // The step from one cell towards another along each axis: -1, 0 or 1.
    static Cell Direction(Cell from, Cell to);

    // ---- The moving list: board/InGameManagerMovingList.cpp ----
    // Every piece that moves or waits to be cleared is on brojLopticaKojeSeKrecu and takes itself
    // off when it is done; the board's phases wait for the list to empty. A list that stays the
    // same for 90 frames is rebuilt from the board, and a bomb count that stays the same forces
    // the bombs that wait for their second explosion.
    // The moving list as text, for the developer log.
    static std::string MovingListText();
    // Repairs a moving list that stopped changing: entries of pieces gone are dropped and moving
    // pieces not listed are added; with none moving, clears the list and the bomb state and sets
    // the second-stage bombs going.
    void CheckLopticeKojeSeKrecu();
    // Puts every second-stage bomb on the moving list as a chain member of order 0.
    void NadjiBombe();
    // Makes the piece a chain member of that order and adds it to the moving list once; its own
    // frame step removes it. A cleared piece is a broken invariant and is not taken.
    void TakeAsChainMember(GemScript& piece, int order);
    // Takes one entry of the piece off the moving list, if it has one.
    static void TakeOffMovingList(GemScript& piece);
    // True when the piece has an entry on the moving list.
    static bool OnMovingList(const GemScript& piece);

private:
    void BombWatchdog();
    bool SecondStageBombLeft() const;
    void MovingListWatchdog();

public:
    // ---- Fall routes: board/InGameManagerFallPath.cpp ----
    // Key of a teleporter exit in teleporteri: the column's digits then the row's, with a ':'
    // between them when either is not a single digit, so that (1, 11) and (11, 1) keep apart.
    static std::string TeleporterKey(int column, int row);
    // The path string of the route that fills the hole (indKol, vrstaIznad).
    std::string FindPathToFall3(int indKol, int vrstaIznad, int pathN) const;
    FallRoute FindPathToFallRecursion(int indKol, int vrstaIznad, int noLeftRight, int total) const;
    // The route's last teleporter carries the piece to a column further right.
    static bool CheckDirection(const FallRoute& str);
    // The teleporter exit at a cell; none when the cell is no exit.
    const TeleporterClass* TeleporterAt(int column, int row) const;

private:
    struct FallCosts {
        int right, leftAfterRight, leftAlone, leftAfterDirection;
    };
    FallRoute FallSideways(int x, int v, int total, FallCosts costs) const;
    static FallRoute ThroughTeleporter(FallRoute route, int exitColumn, int exitRow);

public:
    // ---- Refill pass: board/InGameManagerRefill.cpp ----
    void PopuniTablu2();

private:
    // Fills one hole; the cell it took the piece from, when it took one off the board.
    std::optional<Cell> FillHole(int x, int y);
    void StartFall(GemScript& piece, const FallRoute& route, Cell hole) const;
    void PaintNewPiece(GemScript& piece, int holeColumn);
    bool BringDownDue(int holeColumn);
    void PaintOrdinaryPiece(GemScript& piece);

public:
    // ---- Available moves, the hint and the reshuffle: board/InGameManagerMoves.cpp ----
    bool checkForAvaiableMoves();
    // Nothing moves, no scan is due and no jumper hops: the only board the move check reads
    // truly and a reshuffle may start on.
    bool BoardAtRest() const;
    void CheckForRandomMove();
    void StopAnimiranjeHinta();
    engine::Routine ShuffleBoard();

private:
    // The board as the move scans read it, kept so that a hint at rest allocates nothing.
    SwapGrid moveGrid_;
    void StopHint(Cell& cell, bool skipMarked);
    // The reshuffle's sound, banner and swirl; then the pieces dealt back at random to the cells
    // they left.
    void AnnounceShuffle();
    void DealShuffledPieces();

public:
    // ---- The swap: board/InGameManagerSwap.cpp ----
    bool selektujemLopticu(Cell selekcija, bool isStart);
    // Whether the board takes a swap now: at rest, nothing due to be scanned, and no reshuffle,
    // restart, dig scroll, jumper's turn, pause or popup in progress. The press, the drag and the
    // balancing bot all ask this one test.
    bool TakesSwap() const;
    // Whether swapping a and b is a move; a scan of many pairs asks a SwapGrid instead.
    bool checkLanac(Cell a, Cell b) const;

private:
    void ValidSwap(Cell first, Cell second);
    void InvalidSwap(Cell first, Cell second);

public:
    // ---- Runs through the swapped pair: board/InGameManagerSwapRuns.cpp ----
    void PronadjiLanceSmall(Cell selekcija, Cell selekcija2);

    // ---- The whole-board chain scan: board/InGameManagerChains.cpp ----
    void PronadjiLance();
    // Appends to lista the cells from (selekcijaX, selekcijaY) on, in steps of pravac along the
    // row (poXOsi) or the column, as long as each holds a live piece not yet taken that matches
    // tipLopticeZaProveru.
    void PronadjiLanacRecursive(int selekcijaX, int selekcijaY, int pravac, bool poXOsi, const Gem& tipLopticeZaProveru,
                                std::vector<Cell>& lista) const;
    // The L/T test of two runs: kNoShape for no shape, else the index in x of the first cell both
    // hold, plus 1000 when the two hold seven cells or more together.
    static constexpr int kNoShape = -42;
    static int CheckLOrT(const std::vector<Cell>& x, const std::vector<Cell>& y);

    // ---- Points: board/InGameManagerScoring.cpp ----
    // Points of a cleared shape at a cell, with the tint of its pieces.
    void AddPoints(Cell pozition, int points, GemTint c, bool playAudio, bool addToMultiple);
    // The connect sound of a multiplier step (1 to 4; any other step the last sound).
    void PlayRightAudioConnect(int numb, int combo);

    // ---- Beams, and the shake and sound every blast shares: board/InGameManagerBeams.cpp ----
    void DestroyHorizontal(Cell pozition, int brojka, bool noSound);
    void DestroyVertical(Cell pozition, int brojka, bool noSound);
    void DestroyHorizontalAndVertical(Cell pozition, int brojka);
    void PlayRowOrColumnBlast(Cell poz, int grL, int grD, bool horizontal, int numb);

private:
    struct BeamOrigin {
        GemColorEnum colour = GemColorEnum::Black;
        int value = 0;
        GemTint tint;
        bool present = false;
    };
    void TakeByBeam(GemScript& piece, int order);
    // One cell a beam passes; true when it stops the beam there.
    bool BeamHit(int column, int row, int& order, GemColorEnum wipeColour, int& points);
    int WipeColour(GemColorEnum colour);
    void ColourWipe(GemColorEnum colour);
    void BeamSides(int x0, int y0, bool horizontal, GemColorEnum wipeColour, int& grL, int& grD, int& points);
    void BeamSound(Cell pozition, bool noSound);
    BeamOrigin OriginOf(Cell pozition) const;
    void Beam(Cell pozition, int brojka, bool horizontal);
    // Restarts the camera's shake, or plays its bomb clip unless it is playing; narrow screens only.
    static void ShakeCamera(bool restart);
    static void PlayEffectSound(const engine::Ref<engine::AudioSource>& source);

public:
    // ---- Bombs and colour bombs: board/InGameManagerExplosions.cpp ----
    void DestroyBomb(Cell pozition, bool noSound, bool aktivnaBomba, engine::GameObject* bomba);
    void DestroySuper();
    engine::Routine UnistiPonovo();
    // Cools every countdown bomb down again, as a bought continue does.
    void CoolBombs();

private:
    void RememberBombToRearm(int x, int y, bool aktivnaBomba, engine::GameObject* bomba);

public:
    // ---- Two specials combined: board/InGameManagerCombos.cpp ----
    // The swap-pair resolution of two specials combined; false when the pair is no such
    // combination, and the runs through the two cells decide.
    bool ResolveSpecialPair(Cell selekcija, Cell selekcija2, const Gem& A, const Gem& B);

private:
    void DoubleColourBomb(Cell selekcija, Cell selekcija2);
    void ColourBombWithPartner(Cell bombCell, Cell partnerCell, bool bombFirst);
    void StripedBomb(Cell bombCell, Cell stripedCell);
    void DoubleBomb(Cell selekcija, Cell selekcija2);
    void DoubleStripe(Cell selekcija, Cell selekcija2);
    // Removes a piece at once, without its own removal.
    void DestroyAtOnce(GemScript& piece);

public:
    // ---- Neighbour hits and the stone flash: board/InGameManagerNeighbours.cpp ----
    void NotifyNeighbours(Cell pozition);
    void AnimatorControlerZaKamen();
    engine::Routine CoroutineStone();

    // ---- The make-special button and the hammer's hit: board/InGameManagerBoosters.cpp ----
    // Recounts the colour bombs on the board into numberOfSpecial and sets the button by it.
    void CheckMake();
    void DisableMake();
    void EnableMake();
    // A colour bomb has left the board: one fewer counted, never below none.
    void ColourBombLeft();
    // The hammer's hit on zapamcenKlik: a stone is broken, anything else removed as a chain member.
    void OdlozeniKill();

private:
    // What the hammer takes off a piece first: a stone's extra layers, the ice, and a frozen
    // countdown bomb's countdown (the bomb is disarmed).
    void HammerBreaksLayer(GemScript& piece);
    // A booster button under its holder shows that face and takes taps while usable.
    static void ShowBoosterButton(const engine::Ref<engine::GameObject>& holder, const std::string& face, bool usable);

public:
    // ---- The contagious spread: board/InGameManagerContagious.cpp ----
    void InicirajNovu();

private:
    // The contagious piece at (x, y) infects one neighbour; false when none can be.
    bool Infect(int x, int y);

public:
    // ---- The booster buttons: levelflow/InGameManagerBoosterButtons.cpp ----
    void ShuffleButton();
    void KillOneButton();
    void MakeButton();
    // A release on the piece that was pressed while the hammer is armed.
    void KillOneHit(engine::Ref<engine::GameObject> hit);

private:
    bool BoostersIdle() const;
    // The first Regular or Chameleon piece from a random cell, with wrap-around; none when no cell holds one.
    GemScript* MakeSpecialPick() const;
    static void PlayAim(std::string_view clipOfChoice, std::string_view clipOfAim);

public:
    // ---- The chameleon flash: levelflow/InGameManagerChameleonFlash.cpp ----
    engine::Routine OznaciCharmeleon();

    // ---- The frame step and the pointer: levelflow/InGameManagerFrameStep.cpp ----
    void FrameStep() override;
    engine::GameObject* RaycastFunct(engine::Vector3 point);
    void AnimateButton(engine::GameObject* btn, int Onoff);

private:
    // Calls a handler declared in the method table by its name (a button's name, "TogglePause",
    // ...); a name no handler answers is logged and does nothing.
    void CallHandler(std::string_view name, const engine::MessageArg& arg = {});
    void HintClock();
    // `pressed`: the first pointer button went down in this frame.
    void RoutePointer(bool pressed);
    void Press();
    void Release();
    void Hold();

public:
    // ---- The board's phases and the end of a move: levelflow/InGameManagerPhases.cpp ----
    void DozvoliPotez();

private:
    void BoardTick();
    void EndOfMoveStep();
    void SettledMove();
    void ContagiousSpread();
    void ShowPraise(int points);

public:
    // ---- Goal counters and the win test: levelflow/InGameManagerGoals.cpp ----
    void CollectStuff(GemScript* gem);
    void CollectStuff2(GemScript* gem);
    void BringDownStuff(GemScript* gem);
    void BreakJelly(Cell pozition);
    bool ProveriPobedu();
    engine::Routine WaitForEndBringDown();
    engine::Routine BreakStuff(Cell pozition);

private:
    void SendToGoal(engine::GameObject& visual);
    // Counts a piece against every goal entry that takes it; with fly, its visual goes to the goal figure.
    void CountPiece(GemScript& gem, bool fly);
    bool MissionMet(GameTypes kind) const;

public:
    // ---- The goal display: levelflow/InGameManagerGoalDisplay.cpp ----
    void SetUpMissionText();
    void SetMissionText();
    // The moves counter at the top shows the moves left.
    static void ShowMoves();
    // The pan icon of a goal entry: its piece's sprite, or the goal icon of its kind.
    std::string VratiSprajt(const CandyForCollecting& g) const;
    // A counted piece's visual flies to the goal figure, which reacts; the meter follows 1.35 s later.
    engine::Routine BEZI(engine::Ref<engine::GameObject> visual);
    void DodajUTeglu();

    // ---- The clock of a time level: levelflow/InGameManagerClock.cpp ----
    engine::Routine gameCountDown();
    // Starts the clock again from secondsSoFar; a clock still running is stopped first.
    void RestartClock();

    // ---- The won level: levelflow/InGameManagerWin.cpp ----
    // The win start: ends the level, records the stars and opens the next level, then the win
    // sequence. It marks the level ended before it returns; its callers rely on it.
    void AnimiranjeKrajaPobeda();
    engine::Routine PomocnoAnimiranjeKrajaPobeda();
    // 1.5 s on, a bonus piece becomes a striped piece.
    engine::Routine MarkCandy(engine::Ref<GemScript> candy);
    // Reloads the level scene for the next level.
    void ContinueLoading();

    // ---- Rocket spawns after a settled move: levelflow/InGameManagerRockets.cpp ----
    // Turns Regular pieces on the rocket start cells into rockets (after a player's move only),
    // then gives the chain scan, the move check and the refill back to the board.
    void EndOfmoveRocket();

    // ---- The failed level: levelflow/InGameManagerFail.cpp ----
    // The fail sequence marks the level ended before it returns; its callers rely on it.
    void AnimiranjeKrajaFail();
    void failOdlozen();
    void HideEndContinue();
    void MoveMalog();
    // The fail screen's continue offer: bought for 100 coins, or refused at the cost of a life.
    void ContinueButton();
    void EndButton();

private:
    void ShowContinueOffer(bool shown);
    void DimLeavingButtons(bool dimmed);
    void AwayFromFailVisual();

public:
    // ---- The scripted tutorial of the first levels: levelflow/InGameManagerTutorial.cpp ----
    // Sets the tutorial up on the first plays of world 1's first levels (and, with
    // tutorijalNededOverride 1, introduces special pieces as goals), then runs "TutorijalMethod".
    void TutorialHandler();
    engine::Routine TutorijalMethod();

private:
    // The overlay and hand of one tutorial step, as the level's tables place them.
    void PlaceFirstStep(int level);
    void PlaceSecondHint(int level);
    // The hand goes between the two cells of the overlay's cut-out, along its row or its column.
    void PointHandAtCutOut(bool vertical) const;

public:
    // ---- One-time mission tutorials: levelflow/InGameManagerMissionTutorial.cpp ----
    // Shows the kind in tutorijalNededOverride once over a darkened board, until a release.
    void TutorialHandler2(const std::string& label);
    engine::Routine TutorijalMethod2();
    // The jumper kind, shown once an installation ("tutorijalJump").
    void JumperTutorial();

private:
    // ---- The tutorials' panel, hand and overlay: levelflow/InGameManagerTutorialParts.cpp ----
    // A part of the tutorial holder by its path there, found while the holder is hidden too.
    engine::GameObject* TutorialPart(std::string_view path) const;
    engine::Animation* HandAnimation() const;
    // Overlay tile "Tamni lejer" + number; number 0 is none and does nothing.
    engine::GameObject* OverlayTile(int number) const;
    void ShowTile(int number, bool shown) const;
    void EnableTileCollider(int number, bool enabled) const;
    // Puts the text (when there is one) on the panel's "tutText" and fits what it shows.
    static void ShowTutorialText(const std::string* text);
    static void PlayTutorialClip(std::string_view objectName, std::string_view clip);
    // The overlay's darkness while shown, and its fades' steps a frame.
    static constexpr float kTutorialShownAlpha = 0.7f;
    static constexpr float kTutorialFadeIn = 0.01f;
    static constexpr float kTutorialFadeOut = -0.02f;
    // One frame's step of a fade of the overlay's alpha by delta towards limit; false once there.
    bool FadeStep(float delta, float limit) const;
    void SetOverlayAlpha(float alpha) const;
    // Gives the move back when the board rests; a board still settling gets it from its end of move.
    void AllowTutorialMove();

public:
    // ---- The shop, lives, daily and rate popups, the bought packs and the ad's close:
    // levelflow/InGameManagerPopups.cpp ----
    // The popup buttons by name; the button is the object both pressed and released (clickedOn).
    // The out-of-lives mode dispatches only its own names, and some act otherwise in it.
    void addLife();
    void buyLife();
    void AddCoins();
    void cancel();
    void RateButton();
    // The closed transition curtain shows the rate prompt over itself instead of the next level;
    // the prompt's two buttons and the back key go on to it.
    void ShowRatePrompt();
    void cancelLife();
    void ButtonConfirm();
    void fortumo();
    void small();
    void medium();
    void large();
    void mega();
    void giga();
    void tera();
    void SponsorPayCoins();
    void getJarCoins();
    void tapJoyCoins();
    void freeCoinsCms();
    void collectDaily();
    void WatchVideo();
    void GetButton();
    void buyThisLife();
    void CloseHeartShop();
    // A bought pack, by its store product id: reported, credited and burst once per message.
    void AnimInApp(std::string what);
    // The in-house ad closed: out of the out-of-lives mode and back to the map.
    void CloseReklama();

private:
    // The popups with this level's flags.
    ShopPopups Popups();
    // The rate prompt's "cancel", and the back key while it is out.
    void CancelRatePrompt();
    // A rate prompt button was pressed: the prompt leaves and the next level loads 1.2 s on.
    void LeaveRatePrompt();

public:
    // ---- Pause, the back key and the level-end buttons: levelflow/InGameManagerScreens.cpp ----
    void ButtonPause();
    void ButtonCancel();
    void ButtonRestart();
    void ButtonMenu();
    void ButtonNext();
    void ButtonNextStar();
    void ButtonPlay();
    void ButtonMusic();
    void ButtonSound();
    // The back key: while the level runs it toggles the pause; once the end screen is up it leaves
    // for the map as that screen's menu button would.
    void BackKey();

private:
    void TogglePause(bool byButton);
    void BackOnEndScreen();
    // Both ways out to the map from a level screen: its end buttons take no more presses, the next
    // set-up works the tier out again and a won last level raises the world's key; `leavingCost`
    // takes what leaving costs before the map loads.
    void LeaveForMap(const engine::GameObject* screen, const std::function<void()>& leavingCost);
    void RestartAfterWin();
    void RestartAfterEnd();
    void RestartFromPause();
    void EnterOutOfLives(bool levelEnded);
    // Leaving a won level 20 raises its world's three-star key to 2 (the map's upgrade follows).
    void RaiseThreeStarKey();
    void StartAdLeaving(const std::string& action);
    void CloseIntroCurtain();
    void GoToMap();

public:
    // ---- The out-of-lives mode: levelflow/InGameManagerOutOfLives.cpp ----
    // Runs in place of the frame step while no life is left: a life that comes back restarts the
    // level; a tap beside the screen's buttons leaves for the map.
    void OutOfLivesMode();

private:
    void OutOfLivesPress();
    void OutOfLivesRelease();

public:
    // ---- The stage and the next-level intro: level/InGameManagerStage.cpp ----
    // On the next-level path: the transition curtain opens and the goal popup comes up.
    void Intro2Wait();
    // Doors, safe, alarm, lights and meters open and the Lopov figure drops in; a missing object
    // ends the opening there with the line "Door error".
    void otvoriVrata();
    void zatvoriVrata();
    engine::Routine LopovUlaz();

    // ---- The goal popup before play: levelflow/InGameManagerGoalPopup.cpp ----
    // Fills "Interfejs Mapa_0" from the level's table and the saved settings; it slides in 0.6 s on.
    void SetInfo();
    void DelayInfo();

private:
    void FillGoalPopup(const std::string& tableText);

public:
    // ---- The loading curtain: levelflow/InGameManagerLoading.cpp ----
    engine::Routine LoadingAnimacijaIzlaz();
    // Closes the curtain, then loads "GameScene" for x = 2 and "MAPA scena" for any other x.
    engine::Routine LoadingAnimacijaPojavljivanje(int x);

    // ---- The balance scale: levelflow/InGameManagerBalance.cpp ----
    // The weight still to collect in the left and the right pan.
    int scaleFirstSum() const;
    int scaleSecondSum() const;
    // What one item of the entry's kind weighs when a continue moves weight between the pans.
    static int BalanceMult(const CandyForCollecting& d);
    // False on a balance level whose pans differ by the level's largest gap or more.
    bool CheckBalance() const;
    // After a bought continue: weight moves from the heavier pan to the lighter one.
    void BalanceScale();
    // Shows the scale and the pans' icons at level start, the pointer in the middle.
    void EnableScale();
    // The pointer's new target from the pans' weights; BalanceAnimC moves it there.
    void RefreshScale();
    engine::Routine BalanceAnimC();

    // ---- The dig scroll, new rows and the drill: levelflow/InGameManagerDig.cpp ----
    static constexpr int kDrillPlates = 8;
    // Whether row firstRow holds no stone (stones already cleared do not count).
    bool CheckFirstRow() const;
    // One level dug at the end of a move: the drill, the goal text, then the scroll or the win test.
    void DigStep();
    void MoveTableUp();
    engine::Routine QueueMessage();
    engine::Routine AnimateTableUp();
    void NapraviNovRed();
    engine::Routine AnimirajMrtvu(int i, int j);
    engine::Routine AnimDrill();
    engine::Routine ResetDrill();

    // ---- Restart in place: level/InGameManagerRestart.cpp ----
    // Started by name "RestartBoard": the board flies out and is built again from its table.
    engine::Routine RestartBoard();

private:
    void FlyOutBoard();
    void RebuildBoard(const LevelTable& table);
    void ReloadMissions(const LevelTable& table);
    void ReloadTrailer(const LevelTable& table);
    void FinishRestart();
};
