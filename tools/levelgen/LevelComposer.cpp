#include "tools/levelgen/LevelComposer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

constexpr int kTop = LevelDesign::kSide - 1;

GameTypes KindOfToken(char token) {
    const bool time = std::islower(static_cast<unsigned char>(token));
    switch (std::toupper(static_cast<unsigned char>(token))) {
        case 'S': return time ? GameTypes::PointsTime : GameTypes::PointsTurns;
        case 'B': return time ? GameTypes::BringDownTime : GameTypes::BringDownTurns;
        case 'C': return time ? GameTypes::CollectTime : GameTypes::CollectTurns;
        case 'J': return time ? GameTypes::JellyTime : GameTypes::JellyTurns;
        case 'R': return time ? GameTypes::RocketTime : GameTypes::RocketTurns;
        case 'W': return time ? GameTypes::BalanceTime : GameTypes::BalanceTurns;
        case 'D': return time ? GameTypes::DigTime : GameTypes::DigTurns;
        default: throw std::invalid_argument(std::string("unknown mission token ") + token);
    }
}

bool IsFamily(GameTypes kind, std::string_view family) { return LevelTable::FamilyOf(kind) == family; }

// A goal at tiers 1, 2 and 3: the base, 30 % more, 60 % more.
int Grow(int base, int tier) { return base + (base * 3 * (tier - 1) + 9) / 10; }

int RoundTo(int value, int step) { return (value + step / 2) / step * step; }

// Tiers that play on moves or seconds: fewer of them the higher the tier.
std::array<int, 3> Shrinking(int budget) { return {budget, budget - budget / 8, budget - budget / 5}; }

// Weight of one item of a pan entry on the scale.
int PanWeight(char letter) {
    switch (letter) {
        case 0: return 1;
        case 'T': return 2;
        case 'V':
        case 'H': return 3;
        case 'B': return 4;
        case 'S': return 5;
        default: return 0;
    }
}

int Weight(const LevelTable::GoalList& pan) {
    int weight = 0;
    for (const auto& entry : pan) weight += entry.number * PanWeight(entry.letter);
    return weight;
}

bool IsStoneLetter(char letter) { return letter == '1' || letter == '2' || letter == '3'; }
bool IsCountdownLetter(char letter) { return letter == 'K' || letter == 'U'; }

constexpr std::string_view kCollectLetters = "QHVBST";
// Bombs and colour bombs come too seldom: a pan that waits for them tips past the gap. Only stones
// and striped pieces go in a pan.
constexpr std::string_view kBalanceLetters = "TVH";

// Most cells of one letter a board gets from the sprinkle.
int Cap(char letter) {
    switch (letter) {
        case 'C':
        case 'J': return 2;
        case 'K':
        case 'U': return 1;
        case 'Y':
        case 'D':
        case 'M': return 3;
        case 'L': return 4;
        case 'V':
        case 'H':
        case 'B':
        case 'S': return 1;
        case 'F': return 8;
        default: return 6;
    }
}

// Rows a letter is placed in.
std::pair<int, int> Rows(char letter) {
    switch (letter) {
        case 'F': return {0, 7};
        case 'C': return {0, 2};
        case 'D':
        case 'M': return {1, 6};
        case 'Y': return {2, 7};
        case 'L': return {1, 7};
        default: return IsStoneLetter(letter) ? std::pair{0, 5} : std::pair{2, 6};
    }
}

}  // namespace

LevelComposer::LevelComposer(int world, int level)
    : world_(world),
      level_(level),
      global_(level + LevelDesign::kLevelsPerWorld * (world - 1)),
      random_(static_cast<uint32_t>(global_) * 2654435761u) {
    const std::string_view cells = LevelDesign::WorldAt(world).cells;
    const size_t later = cells.find('|');
    letters_ = std::string(cells.substr(0, later));
    if (level > 10 && later != std::string_view::npos) letters_ += cells.substr(later + 1);
    for (auto& row : cells_) row.assign(kSide, 'R');
    table_.brojKolona = kSide;
    table_.brojVrsta = kSide;
    const auto& design = LevelDesign::WorldAt(world);
    table_.brojRazlBoja = (level > 10 ? design.laterColours : design.colours) + Retuned().extraColours;
}

int LevelComposer::Roll(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<uint32_t>(high - low + 1));
}

bool LevelComposer::Asks(std::string_view family) const {
    return std::any_of(kinds_.begin(), kinds_.end(), [&](GameTypes kind) { return IsFamily(kind, family); });
}

// Each of two missions asks for less: both are to be met in the moves of one.
bool LevelComposer::Paired() const { return kinds_.size() > 1; }

bool LevelComposer::Carries(char letter) const { return letters_.find(letter) != std::string::npos; }

bool LevelComposer::IsCell(int column, int row) const { return cells_[row][column] != 'N'; }

bool LevelComposer::PickCell(int lowRow, int highRow, int lowColumn, int highColumn, int& column, int& row) {
    std::vector<std::pair<int, int>> free;
    for (int r = lowRow; r <= highRow; ++r)
        for (int c = lowColumn; c <= highColumn; ++c)
            if (cells_[r][c] == 'R' && !reserved_[r][c]) free.emplace_back(c, r);
    if (free.empty()) return false;
    std::tie(column, row) = free[Roll(0, static_cast<int>(free.size()) - 1)];
    return true;
}

LevelTable LevelComposer::Compose() {
    if (world_ == 1 && level_ <= 6) {
        ComposeTutorial();
        return table_;
    }
    ParseMissions();
    teleporters_ = world_ >= 5 && level_ % 5 == 3 && !Asks("Dig") && !Asks("Rocket") && !Asks("BringDown");
    ChooseOutline();
    if (teleporters_) PlaceTeleporters();
    PlaceMissionCells();
    SprinkleCells();
    if (Asks("Dig")) PlaceDigStones();
    for (const auto& row : cells_) stones_ += static_cast<int>(std::count_if(row.begin(), row.end(), IsStoneLetter));
    ComposeMissions();
    ColourJumpers();
    ComposeTrailer();
    Finish();
    return table_;
}

// World 1 levels 1 to 6 teach the game on plain boards: scores that ten moves reach (every match
// scores at least 30), then the jelly the level 6 tutorial points at.
void LevelComposer::ComposeTutorial() {
    table_.brojRazlBoja = 5;
    LevelTable::Mission mission;
    if (level_ <= 5) {
        static constexpr std::array<std::array<int, 4>, 5> kScores = {{
            {200, 400, 600, 15},
            {250, 500, 750, 15},
            {300, 600, 900, 18},
            {300, 700, 1000, 18},
            {300, 800, 1200, 20},
        }};
        const auto& score = kScores[level_ - 1];
        mission.kind = GameTypes::PointsTurns;
        mission.tierValue = {score[0], score[1], score[2]};
        mission.movesOrSeconds = score[3];
        const auto& colours = LevelDesign::TutorialColours(level_);
        table_.tutorialColours.assign(colours.begin(), colours.end());
    } else {
        mission.kind = GameTypes::JellyTurns;
        mission.tierValue = {20, 18, 16};
        mission.layer.assign(kSide, std::string(kSide, '0'));
        for (int row = 3; row <= 5; ++row)
            for (int column = 1; column <= 7; ++column) mission.layer[kTop - row][column] = '1';
    }
    table_.missions.push_back(std::move(mission));
    table_.numberOfMissions = 1;
    Finish();
}

void LevelComposer::ParseMissions() {
    std::vector<std::string_view> tokens;
    std::string_view line = LevelDesign::WorldAt(world_).missions;
    for (size_t start = 0; start < line.size();) {
        const size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    if (tokens.size() != LevelDesign::kLevelsPerWorld)
        throw std::logic_error("world " + std::to_string(world_) + " lists " + std::to_string(tokens.size()) +
                               " levels");
    for (char token : tokens[level_ - 1])
        if (token != '+') kinds_.push_back(KindOfToken(token));
}

void LevelComposer::ChooseOutline() {
    const auto& shapes = LevelDesign::Shapes();
    std::vector<const LevelDesign::Board*> fitting;
    // A rocket that meets a dead cell explodes: rocket boards have none.
    // Pieces to bring down do not get past a dead cell: their boards have none either.
    const bool plain =
        Asks("Dig") || Asks("Rocket") || Asks("BringDown") || teleporters_ || (world_ == 1 && level_ <= 10);
    for (const auto& shape : shapes) {
        if (plain && &shape != &shapes.front()) continue;
        fitting.push_back(&shape);
    }
    const auto& shape = *fitting[(global_ * 3 + world_) % fitting.size()];
    for (int row = 0; row < kSide; ++row) {
        cells_[row] = std::string(shape[kTop - row]);
        std::replace(cells_[row].begin(), cells_[row].end(), '.', 'R');
    }
}

// A dead band across row 4; every column's cell below it is fed from the cell above it, in the
// same column or, on every other such level, in the mirrored one.
void LevelComposer::PlaceTeleporters() {
    const bool crossed = (level_ / 5) % 2 == 1;
    for (int column = 0; column < kSide; ++column) {
        At(column, 4) = 'D';
        for (int row = 3; row <= 5; ++row) reserved_[row][column] = true;
        const std::string key = "0" + std::to_string(column);
        const int entry = crossed ? kTop - column : column;
        table_.teleporterExits.push_back({column, 3, key, entry, 5});
        table_.teleporterEntries.push_back({entry, 5, key});
    }
}

void LevelComposer::PlaceMissionCells() {
    for (GameTypes kind : kinds_) {
        const bool bringDown = IsFamily(kind, "BringDown");
        const bool rocket = IsFamily(kind, "Rocket");
        if (!bringDown && !rocket) continue;
        for (int column = 0; column < kSide; ++column) reserved_[0][column] = true;
        const int count = 1 + level_ % 2;
        const auto [low, high] = ExitColumns();
        for (int i = 0; i < count; ++i) {
            int column = 0, row = 0;
            if (bringDown ? PickCell(7, kTop, low, high, column, row) : PickCell(1, 3, 0, kTop, column, row))
                At(column, row) = bringDown ? 'A' : 'O';
        }
    }
}

void LevelComposer::SprinkleCells() {
    const bool dig = Asks("Dig");
    const bool rocket = Asks("Rocket");
    const bool bringDown = Asks("BringDown");
    const bool jelly = Asks("Jelly");
    // A colour bomb on the board would pay out much of a score, colour or jelly goal with the
    // first swap.
    const bool payout = Asks("Score") || Asks("Collect") || jelly;
    int budget = std::min(20, 3 + level_ * 2 / 5 + world_);
    if (dig) budget /= 2;
    std::map<char, int> placed;
    std::string letters;
    for (char letter : letters_) {
        // Dig boards scroll whole rows and bring their own stones; pieces to bring down do not get
        // past a stone; a spreading blocker outgrows a board that brings in new stones, covers
        // jelly and stops pieces to bring down.
        if ((dig || bringDown) && IsStoneLetter(letter)) continue;
        if ((dig || bringDown || jelly) && letter == 'C') continue;
        // Jelly asks for chains all over the board already: no countdown bomb to meet as well.
        if (jelly && IsCountdownLetter(letter)) continue;
        if ((dig || rocket || bringDown) && (letter == 'D' || letter == 'M')) continue;
        if (payout && letter == 'S') continue;
        letters += letter;
    }
    if (letters.empty()) return;
    for (int i = 0, misses = 0; budget > 0 && misses < static_cast<int>(letters.size()); ++i) {
        const char letter = letters[i % letters.size()];
        // One countdown bomb a board: a second one that no chain meets in time ends most plays.
        const int bombs = placed['K'] + placed['U'];
        if (placed[letter] >= Cap(letter) || (IsCountdownLetter(letter) && bombs >= 1)) {
            ++misses;
            continue;
        }
        misses = 0;
        const auto [lowRow, highRow] = Rows(letter);
        const bool corner = letter == 'C';
        // Chains seldom reach the side columns: a countdown bomb stands in the middle ones.
        const int side = IsCountdownLetter(letter) ? 2 : 0;
        int column = 0, row = 0;
        bool found =
            corner ? PickCell(lowRow, highRow, 0, 1, column, row) || PickCell(lowRow, highRow, 7, kTop, column, row)
                   : PickCell(lowRow, highRow, side, kTop - side, column, row);
        // One dead cell a column, so that no column is cut off from the refill.
        if (found && (letter == 'D' || letter == 'M'))
            for (int r = 0; r < kSide; ++r)
                if (cells_[r][column] == 'D' || cells_[r][column] == 'M') found = false;
        if (found) At(column, row) = letter;
        ++placed[letter];
        --budget;
    }
}

std::string LevelComposer::StoneLetters() const {
    std::string stones = "1";
    for (char letter : std::string_view("23"))
        if (Carries(letter)) stones += letter;
    return stones;
}

// Three in four dig stones take one hit, the rest are any stone of the world.
char LevelComposer::DigStone() {
    const std::string stones = StoneLetters();
    return Roll(0, 3) != 0 ? '1' : stones[Roll(0, static_cast<int>(stones.size()) - 1)];
}

int LevelComposer::DigFirstRow() const { return 4 + level_ % 2; }

// The rows below the dig line hold stones in about a third of their cells, the line itself at
// least three.
void LevelComposer::PlaceDigStones() {
    const int line = DigFirstRow() - 1;
    for (int row = 0; row <= line; ++row) {
        for (int column = 0; column < kSide; ++column) {
            if (At(column, row) != 'R') continue;
            const bool stone = Roll(0, 99) < 30 || (row == line && column % 3 == level_ % 3);
            if (stone) At(column, row) = DigStone();
        }
    }
}

// A sixth colour makes fewer chains: the missions that wait for chains to reach given cells ask
// for less and give more moves.
int LevelComposer::FewerChains() const { return std::max(0, table_.brojRazlBoja - 5); }
int LevelComposer::JellyCells() const { return std::min(30, 12 + level_ / 2 + world_ / 2) - 4 * FewerChains(); }
int LevelComposer::JellyEvery() const { return world_ >= 2 ? std::max(4, 9 - world_ / 3) : 0; }
int LevelComposer::JellyLayers() const {
    const int cells = JellyCells();
    return cells + (JellyEvery() ? (cells + JellyEvery() - 1) / JellyEvery() : 0);
}
// Pieces to bring down come one after another, each across the whole board; on a board of six
// colours each takes the longest, so it asks for two.
int LevelComposer::BringDownCount() const {
    return std::max(2, std::min(5 - 3 * FewerChains(), 2 + level_ / 7 + world_ / 4) - (Paired() ? 1 : 0));
}
int LevelComposer::DigDepth(int tier) const {
    return 3 + level_ / 10 + std::max(0, world_ - 7) / 3 + tier - 1 + Retuned().extraDigDepth;
}

// Levels the balancing bot showed off the curve, set by hand: more moves, or a colour fewer, where
// the greedy player won fewer than three plays in twenty; a deeper dig, or a colour more, where a
// random player won within three moves.
const LevelComposer::Retune& LevelComposer::Retuned() const {
    static constexpr Retune kRetuned[] = {
        {7, 1, 0, 1, 0},  {7, 7, 0, 0, 1},   {7, 19, 12, 0, 0},  {8, 13, 14, 0, 0},  {9, 11, 14, 0, 0},
        {10, 4, 5, 0, 0}, {10, 17, 7, 0, 0}, {11, 16, 10, 0, 0}, {11, 18, 0, 0, -1}, {11, 20, 7, 0, 0},
    };
    static constexpr Retune kAsDesigned{};
    for (const Retune& retune : kRetuned)
        if (retune.world == world_ && retune.level == level_) return retune;
    return kAsDesigned;
}
float LevelComposer::RocketRate() const { return world_ >= 9 || (world_ >= 6 && level_ > 10) ? 1.0f : 0.5f; }

int LevelComposer::BaseBudget(GameTypes kind) const {
    const bool time = LevelTable::IsTimeKind(kind);
    const std::string_view family = LevelTable::FamilyOf(kind);
    const int fewerChains = FewerChains();
    int turns = 25, seconds = 100;
    if (family == "Score") turns = 26 - world_ / 2, seconds = 90;
    if (family == "BringDown")
        turns = 20 + (5 + 4 * fewerChains) * BringDownCount() - world_ / 4,
        seconds = 60 + (20 + 10 * fewerChains) * BringDownCount();
    if (family == "Collect") turns = 20 + 4 * collectEntries_ - world_ / 4, seconds = 75 + 15 * collectEntries_;
    // The last few jelly cells take the most moves: they are cleared only by chance.
    if (family == "Jelly")
        turns = 30 + JellyLayers() / 2 + 4 * fewerChains - world_ / 4, seconds = 60 + 3 * JellyLayers();
    if (family == "Balance") turns = 28, seconds = 120;
    if (family == "Dig") turns = 20 + (4 + fewerChains) * DigDepth(1), seconds = 90 + 10 * DigDepth(1);
    return time ? std::clamp(seconds, 60, 240) : std::clamp(turns, 15, 45);
}

void LevelComposer::ComposeMissions() {
    const int world = world_, level = level_;
    if (world == 1)
        collectEntries_ = level <= 10 ? 1 : 2;
    else if (world == 2)
        collectEntries_ = 2;
    else if (world <= 7)
        collectEntries_ = 2 + level % 2;
    else
        collectEntries_ = 3 + global_ % 4;
    for (GameTypes kind : kinds_) {
        if (IsFamily(kind, "Collect")) table_.brojRazlBoja = std::max(table_.brojRazlBoja, collectEntries_);
        if (IsFamily(kind, "Balance")) table_.brojRazlBoja = std::max(table_.brojRazlBoja, 4);
    }
    // The last block's moves are the ones played; every block carries the same.
    int budget = 0;
    for (GameTypes kind : kinds_) budget = std::max(budget, BaseBudget(kind));
    if (Paired()) budget += LevelTable::IsTimeKind(kinds_.front()) ? 20 : 4;
    // A move takes about four seconds.
    budget += Retuned().extraMoves * (LevelTable::IsTimeKind(kinds_.front()) ? 4 : 1);
    for (GameTypes kind : kinds_) table_.missions.push_back(Block(kind, budget));
    table_.numberOfMissions = static_cast<int>(kinds_.size());
}

LevelTable::Mission LevelComposer::Block(GameTypes kind, int budget) {
    LevelTable::Mission mission;
    mission.kind = kind;
    mission.movesOrSeconds = budget;
    const bool time = LevelTable::IsTimeKind(kind);
    const std::string_view family = LevelTable::FamilyOf(kind);
    if (family == "Score") {
        // A lone score goal asks twice its moves' (or seconds') worth: the chains a few moves set
        // off would reach less.
        const int perUnit = time ? 18 + 3 * world_ : 60 + 12 * world_;
        const int share = Paired() ? 6 : 20;
        const int base = budget * perUnit * share / 10;
        mission.tierValue = {RoundTo(base, 100), RoundTo(base * 14 / 10, 100), RoundTo(base * 18 / 10, 100)};
    } else if (family == "BringDown") {
        mission.bringDownCount = BringDownCount();
        mission.tierValue = Shrinking(budget);
        PlaceBringDownLayer(mission);
    } else if (family == "Collect") {
        for (int tier = 1; tier <= 3; ++tier) mission.tierGoals[tier - 1] = CollectGoals(tier);
    } else if (family == "Jelly") {
        mission.tierValue = Shrinking(budget);
        PlaceJelly(mission);
    } else if (family == "Rocket") {
        // Rockets come about rate per move: ask for fewer than could come.
        const int moves = time ? budget / 4 : budget;
        const int rockets = static_cast<int>(0.45f * RocketRate() * static_cast<float>(moves)) + 1 + level_ % 2;
        for (int tier = 1; tier <= 3; ++tier) {
            const int wanted = 3 + level_ / 4 + std::max(0, world_ - 4) / 2 + 2 * (tier - 1);
            mission.tierGoals[tier - 1] = {{std::max(3, std::min(wanted, rockets)), 0}};
        }
    } else if (family == "Balance") {
        for (int tier = 1; tier <= 3; ++tier)
            BalancePans(tier, mission.tierGoals[tier - 1], mission.tierRightPan[tier - 1]);
        // Pans that fill by chance drift apart the more they hold, and a striped piece or a stone
        // moves its pan by more than one: room for both.
        const int heavy = static_cast<int>(mission.tierGoals[0].size() + mission.tierRightPan[0].size()) - 2;
        const int pan = Weight(mission.tierGoals[0]);
        mission.maxBalanceGap = std::max({7, 12 - world_ / 3, pan * 3 / 5}) + 3 * heavy;
    } else if (family == "Dig") {
        mission.tierValue = {DigDepth(1), DigDepth(2), DigDepth(3)};
        mission.firstRow = DigFirstRow();
    }
    return mission;
}

LevelTable::GoalList LevelComposer::CollectGoals(int tier) {
    const int entries = collectEntries_;
    // Colour goals ask for about two lists' worth in all, however many colours they name.
    // Half as much again as the first lists asked: a few lucky chains no longer meet them.
    const int colourCount =
        std::max(5, (8 + level_ / 3 + world_ / 2) * 3 * std::min(entries, 2) / (2 * entries) * (Paired() ? 3 : 4) / 4);
    LevelTable::GoalList goals;
    for (int i = 0; i < entries; ++i) {
        const bool special = world_ >= 3 && entries >= 2 && i == entries - 1 && level_ % 3 != 0;
        if (!special) {
            goals.push_back({Grow(colourCount, tier), 0});
            continue;
        }
        char letter = kCollectLetters[global_ % kCollectLetters.size()];
        if (letter == 'T' && stones_ < 4) letter = 'Q';
        // Specials come only now and then, a colour bomb (a five in a row) the most seldom.
        int count = 2 + world_ / 5;
        if (letter == 'Q') count = 3 + world_ / 3;
        // One kind of stripe comes half as often as either.
        if (letter == 'H' || letter == 'V') --count;
        if (Paired()) --count;
        if (letter == 'S') count = 1;
        count = std::max(1, count) + tier - 1;
        if (letter == 'T') count = std::min(stones_, 3 + world_ / 3 + tier - 1);
        goals.push_back({count, letter});
    }
    return goals;
}

// Pans that weigh the same at the start; the higher tiers ask for more on both sides.
void LevelComposer::BalancePans(int tier, LevelTable::GoalList& left, LevelTable::GoalList& right) const {
    const bool twoLeft = world_ >= 7 && level_ % 2 == 0;
    const bool twoRight = world_ >= 8 && level_ % 3 == 0;
    left = {{Grow(10 + world_ / 2 + level_ / 4, tier), 0}};
    right.clear();
    const auto letterAt = [&](int shift) {
        const char letter = kBalanceLetters[(global_ + shift) % kBalanceLetters.size()];
        return letter == 'T' && stones_ < 4 ? 'V' : letter;
    };
    if (twoLeft) left.push_back({Grow(std::min(2, 1 + world_ / 5), tier), letterAt(0)});
    if (twoRight) right.push_back({Grow(std::min(2, 1 + world_ / 5), tier), letterAt(2)});
    int plain = Weight(left) - Weight(right);
    if (plain < 3) {
        left[0].number += 3 - plain;
        plain = 3;
    }
    right.insert(right.begin(), {plain, 0});
}

void LevelComposer::PlaceJelly(LevelTable::Mission& mission) {
    mission.layer.assign(kSide, std::string(kSide, '0'));
    const int pattern = level_ % 4;
    const auto preferred = [&](int column, int row) {
        switch (pattern) {
            case 0: return row >= 2 && row <= 6;
            case 1: return (column + row) % 2 == 0;
            case 2: return column == 1 || column == kTop - 1 || row == 1 || row == kTop - 1 || column == 4;
            default: return row <= 4;
        }
    };
    // Chains seldom reach the edge of the board or a cell beside a piece that does not match: no
    // jelly there, or its last cells would stay.
    const auto blocks = [&](int column, int row) {
        if (column < 0 || column > kTop || row < 0 || row > kTop) return false;
        const char letter = At(column, row);
        return IsStoneLetter(letter) || letter == 'D' || letter == 'M' || letter == 'N' || letter == 'L' ||
               letter == 'C';
    };
    const auto reachable = [&](int column, int row) {
        return row > 0 && row < kTop && column > 0 && column < kTop && !blocks(column - 1, row) &&
               !blocks(column + 1, row) && !blocks(column, row - 1) && !blocks(column, row + 1);
    };
    std::vector<std::pair<int, int>> first, rest;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            if (At(column, row) == 'R' && reachable(column, row))
                (preferred(column, row) ? first : rest).emplace_back(column, row);
    std::shuffle(first.begin(), first.end(), random_);
    std::shuffle(rest.begin(), rest.end(), random_);
    first.insert(first.end(), rest.begin(), rest.end());
    const int count = std::min(JellyCells(), static_cast<int>(first.size()));
    const int doubleEvery = JellyEvery();
    for (int i = 0; i < count; ++i) {
        const auto [column, row] = first[i];
        mission.layer[kTop - row][column] = doubleEvery && i % doubleEvery == 0 ? '2' : '1';
    }
}

// Items enter in the columns of the starting ones and a few more, and leave at the bottom.
void LevelComposer::PlaceBringDownLayer(LevelTable::Mission& mission) {
    mission.layer.assign(kSide, std::string(kSide, '0'));
    std::string& top = mission.layer.front();
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row)
            if (At(column, row) == 'A') top[column] = 'S';
    const auto [low, high] = ExitColumns();
    for (int wanted = 3 + level_ % 3; std::count(top.begin(), top.end(), 'S') < wanted;) {
        const int column = Roll(low, high);
        if (IsCell(column, kTop)) top[column] = 'S';
    }
    for (int column = low; column <= high; ++column) mission.layer.back()[column] = 'E';
}

// Some levels let pieces to bring down leave only in the middle columns; they also enter there,
// since a piece in a column without an exit would stay on the board.
std::pair<int, int> LevelComposer::ExitColumns() const {
    const bool middleOnly = world_ >= 3 && level_ % 3 == 0;
    return middleOnly ? std::pair{1, kTop - 1} : std::pair{0, kTop};
}

// Jumpers on collect and balance levels take the colours of the goal entries, one entry each. A
// jelly or bring-down level gets no more than the sprinkle placed: a jumper leaves stones, which
// cover jelly and stop pieces to bring down.
void LevelComposer::ColourJumpers() {
    if (!Carries('J')) return;
    int entries = 0;
    for (const auto& mission : table_.missions) {
        if (IsFamily(mission.kind, "Collect"))
            entries = static_cast<int>(mission.tierGoals[0].size());
        else if (IsFamily(mission.kind, "Balance") && entries == 0)
            entries = static_cast<int>(mission.tierGoals[0].size() + mission.tierRightPan[0].size());
    }
    if (entries == 0) return;
    std::vector<std::pair<int, int>> jumpers;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
            if (At(column, row) == 'J') jumpers.emplace_back(column, row);
    const int wanted = Asks("Jelly") || Asks("BringDown") ? 0 : std::min(entries, 6);
    for (int column = 0, row = 0; static_cast<int>(jumpers.size()) < wanted && PickCell(2, 6, 0, kTop, column, row);) {
        At(column, row) = 'J';
        jumpers.emplace_back(column, row);
    }
    for (size_t i = 0; i < jumpers.size(); ++i)
        At(jumpers[i].first, jumpers[i].second) = static_cast<char>('4' + i % std::min(entries, 6));
}

void LevelComposer::ComposeTrailer() {
    if (Carries('Y')) table_.verovatnocaPadanja = 0.2f + 0.1f * static_cast<float>(level_ % 3);
    // Countdown bombs come seldom and give time: a bomb that no chain happens to meet before it
    // goes off ends the level, so more of them than the moves can meet is no challenge but a loss.
    // A bomb gives three quarters of the level's moves at least (a move takes about four seconds).
    const int budget = table_.missions.back().movesOrSeconds;
    const int moves = LevelTable::IsTimeKind(table_.missions.back().kind) ? budget / 4 : budget;
    if ((Carries('K') || Carries('U')) && !Asks("Jelly")) {
        table_.bombDropRate = 0.03f + 0.01f * static_cast<float>(level_ % 3);
        table_.bombDefault = std::clamp(std::max(30 - world_ / 2, moves * 3 / 4), 20, 40);
    }
    for (int row = kTop; row >= 0; --row)
        for (int column = 0; column < kSide; ++column)
            if (IsCountdownLetter(At(column, row)))
                table_.countdowns.push_back(
                    {column, row,
                     std::clamp(std::max(34 - level_ / 4 - world_ / 2, moves * 3 / 4) + Roll(-2, 2), 15, 40)});
    for (GameTypes kind : kinds_) {
        if (!IsFamily(kind, "Rocket")) continue;
        table_.rocketRate = RocketRate();
        table_.rocketPositions.clear();
        for (int column = 0; column < kSide; ++column)
            table_.rocketPositions.push_back({static_cast<float>(column), 0.0f});
    }
    if (Carries('L')) table_.chameleonRate = 0.2f + 0.1f * static_cast<float>(level_ % 4);
    if (Asks("Dig")) ComposeDigRows();
}

// Rows the dig brings in: stones in about a third of the cells, now and then a countdown bomb, a
// chameleon or, where dead cells travel with the board, a dead cell.
void LevelComposer::ComposeDigRows() {
    table_.rotateDeadDig = Carries('D');
    table_.digPrefabs.assign(kSide, {});
    for (int row = 0; row < kSide; ++row) {
        std::string letters(kSide, 'R');
        for (int column = 0; column < kSide; ++column)
            if (Roll(0, 99) < 30 || column == (row * 4 + level_) % kSide) letters[column] = DigStone();
        const auto put = [&](char letter) { letters[Roll(0, kTop)] = letter; };
        if (Carries('K') && row % 5 == 0) put('K');
        if (Carries('L') && row % 4 == 1) put('L');
        if (table_.rotateDeadDig && row % 3 == 1) put('D');
        std::string& prefab = table_.digPrefabs[row];
        for (char letter : letters) {
            prefab += letter;
            prefab += letter == 'K' ? std::to_string(std::clamp(28 - world_ / 2 + Roll(0, 4), 15, 30)) : "##";
        }
    }
}

void LevelComposer::Finish() {
    table_.board.clear();
    for (int row = kTop; row >= 0; --row) table_.board.push_back(cells_[row]);
}
