/*
 * Turns the text of a level table into a LevelTable and answers questions about it by cell, tier
 * and mission kind. The reader goes through header, board, mission blocks, trailer and dig rows in
 * that order, since each part's first line is worked out from the sizes before it. Small faults
 * are logged and replaced by a usable value, while faults that make the level unplayable also set
 * the table's refusal. A missing or malformed trailer item ends the trailer but not the reading.
 * The text lists rows from the top, whereas the lookups count rows from the bottom, so most row
 * indexes are flipped on the way.
 */
#include "level/LevelTable.h"

#include <algorithm>
#include <type_traits>

#include "board/Gem.h"
#include "engine/Log.h"
#include "engine/TextParse.h"

namespace {

// Pairs a mission kind with the key that opens its block. The table is searched in both
// directions, by KindOfKey and by KeyOf.
struct KeyName {
    GameTypes kind;
    std::string_view key;
};

// The spelling carries meaning: IsTimeKind looks for the ending InTime and FamilyOf cuts at the
// last In, so a new key has to follow the same pattern.
constexpr KeyName kKeys[] = {
    {GameTypes::PointsTime, "ScoreInTime"},        {GameTypes::PointsTurns, "ScoreInTurns"},
    {GameTypes::BringDownTime, "BringDownInTime"}, {GameTypes::BringDownTurns, "BringDownInTurns"},
    {GameTypes::CollectTime, "CollectInTime"},     {GameTypes::CollectTurns, "CollectInTurns"},
    {GameTypes::JellyTime, "JellyInTime"},         {GameTypes::JellyTurns, "JellyInTurns"},
    {GameTypes::RocketTurns, "RocketInTurns"},     {GameTypes::RocketTime, "RocketInTime"},
    {GameTypes::BalanceTurns, "BalanceInTurns"},   {GameTypes::BalanceTime, "BalanceInTime"},
    {GameTypes::DigTurns, "DigInTurns"},           {GameTypes::DigTime, "DigInTime"},
};

std::string_view Trim(std::string_view text) { return engine::Trim(text, engine::kWhiteSpace); }

// Optional sign and surrounding white space.
std::optional<int> ParseInt(std::string_view text) { return engine::ParseSignedInt(Trim(text)); }
std::optional<float> ParseDecimal(std::string_view text) { return engine::ParseSignedDecimal(Trim(text)); }

using engine::SplitViews;

// The view points at the parameter, which lives until the call returns, so the lookup must not
// keep it.
GemTypeEnum KindOfCell(char letter) { return Gem::ReverseFromToChar(std::string_view(&letter, 1)); }

// A countdown may sit on the bare bomb or on the frozen one; both count wherever countdowns are
// read.
bool IsCountdownBomb(char letter) {
    const GemTypeEnum kind = KindOfCell(letter);
    return kind == GemTypeEnum::KillerBomb || kind == GemTypeEnum::FrozenKillerBomb;
}

// A failure inside trailer items 1 to 8: the rest of them is skipped.
struct TrailerStop {
    // Zero-based, like the indexes passed to Fault, which adds 1 when it writes the log.
    int line;
    std::string what;
};

// Reads one table and is then done with, because ReadAll moves the lines out. It keeps a reference
// to the table and a view of the name, so both have to outlive it.
class TableReader {
public:
    TableReader(std::string_view text, std::string_view name, LevelTable& table) : table_(table), name_(name) {
        // The lines are copied because the text is just a view, while the finished table keeps
        // them as its own.
        for (std::string_view line : SplitViews(text, '\n')) lines_.emplace_back(line);
    }

    // The order matters: the header gives the sizes that place the board, and the board and
    // mission blocks together place the trailer. Jumpers are mended last because they need the
    // goal lists, the board and the dig rows.
    void ReadAll() {
        table_.name = std::string(name_);
        ReadHeader();
        // Missing cells are filled with N, the mark for a cell without a piece, so a short row
        // leaves holes and not pieces nobody asked for.
        table_.board = ReadRows(headerLines_, table_.brojKolona, 'N', "board row");
        RefuseEmptyBoard();
        const int trailerStart = ReadMissions();
        ReadGuardedTrailer(trailerStart);
        // The trailer takes 6 single lines and two grids of one line per row: 24 lines for 9 rows.
        // The position is computed and not carried over, so the dig rows are found even when the
        // trailer stopped early.
        if (table_.IsDigLevel()) ReadDigRows(trailerStart + 6 + 2 * table_.brojVrsta);
        MendJumpers();
        // Has to be the last step, since LineAt serves the earlier ones from these lines.
        table_.lines = std::move(lines_);
    }

    // Reads the colour rows that go with a table already read by ReadAll, whose row and column
    // counts it uses.
    void ReadCompanion() {
        // Recovers the number of header lines from the stored toAdd: 7 gives 4 and 5 gives 3. This
        // reader's own headerLines_ still has its default, as ReadHeader has not run for the
        // companion text.
        const int header = (table_.toAdd + 1) / 2;
        table_.tutorialColours = ReadRows(header, table_.brojKolona, 'R', "colour row");
    }

private:
    void Fault(int line, std::string_view what) const { engine::Log::Write(name_, " line ", line + 1, ": ", what); }

    // The level cannot be played from this table; the first reason is kept.
    void Refuse(int line, const std::string& what) {
        // Reading goes on after a refusal, so the log can show further faults of the same table in
        // one run.
        Fault(line, what + "; the level cannot be played");
        if (table_.refusal.empty()) table_.refusal = "line " + std::to_string(line + 1) + ": " + what;
    }

    // A count the player plays against (moves, seconds, a score or goal): outside 1..most it
    // would never run out, win before any move or overflow the totals.
    void RequireCount(int line, std::string_view what, int value, int most) {
        // A value in range passes silently. One out of range is refused but stays in the table as
        // read, so the refusal must be checked before the counts are used.
        if (value >= 1 && value <= most) return;
        Refuse(line, std::string(what) + " " + std::to_string(value) + " is out of 1.." + std::to_string(most));
    }

    // Brings a value into its range and logs the change. For values the level can do without, or
    // where the nearest limit is still playable.
    template <typename T>
    T Bounded(int line, std::string_view what, T value, T least, T most) const {
        const T bounded = std::clamp(value, least, most);
        if (bounded != value) {
            const auto text = [](T number) {
                std::string written = std::to_string(number);
                // The standard conversion writes six decimals, so 2.500000 is cut to 2.5. Whole
                // numbers skip this step, or 10 would turn into 1.
                if constexpr (std::is_floating_point_v<T>) written.erase(written.find_last_not_of('0') + 1);
                // A decimal such as 3.000000 has become "3." by now and loses its point as well.
                if (written.back() == '.') written.pop_back();
                return written;
            };
            Fault(line, std::string(what) + " " + text(value) + " is out of " + text(least) + ".." + text(most) +
                            ", read as " + text(bounded));
        }
        return bounded;
    }

    // Returns null outside the text, so callers can tell a missing line from an empty one. The
    // pointer is good until the lines are moved into the table.
    const std::string* LineAt(int index) const {
        if (index < 0 || index >= static_cast<int>(lines_.size())) return nullptr;
        return &lines_[index];
    }

    // For lines that may be absent: the gap is logged and an empty text stands in for it. Need is
    // the stricter counterpart and throws.
    std::string_view TextAt(int index, std::string_view what) const {
        if (const std::string* line = LineAt(index)) return *line;
        Fault(index, std::string("missing line (") + std::string(what) + ")");
        return {};
    }

    // Both a missing line and one that is no whole number give 0, each with its own log entry.
    // Callers then apply their range, so unreadable moves become 0 and are refused by
    // RequireCount.
    int IntAt(int index, std::string_view what) const {
        const std::string* line = LineAt(index);
        if (!line) {
            Fault(index, std::string("missing line (") + std::string(what) + "), read as 0");
            return 0;
        }
        if (auto value = ParseInt(*line)) return *value;
        Fault(index, std::string(what) + " is not a whole number, read as 0");
        return 0;
    }

    // Zero is allowed through on purpose: an unreadable or negative size ends as 0, and
    // RefuseEmptyBoard then refuses the level with the reason.
    int BoundedSize(int index, std::string_view what, int most) const {
        const int value = IntAt(index, what);
        if (value >= 0 && value <= most) return value;
        const int bounded = std::clamp(value, 0, most);
        Fault(index, std::string(what) + " " + std::to_string(value) + " is out of 0.." + std::to_string(most) +
                         ", read as " + std::to_string(bounded));
        return bounded;
    }

    void ReadHeader() {
        table_.brojKolona = BoundedSize(0, "number of columns", LevelTable::kMaxColumns);
        table_.brojVrsta = BoundedSize(1, "number of rows", LevelTable::kMaxRows);

        // Fewer than three colours cannot deal a board without chains: the draw would never end.
        // More than six would deal the colour bomb's and the colourless pieces' colours.
        const std::string_view colourLine = TextAt(2, "number of colours");
        // Text from a '#' on is ignored, so "5#abc" reads as 5. Without a '#' the whole line is
        // taken.
        const auto colours = ParseInt(colourLine.substr(0, colourLine.find('#')));
        // A missing line has been logged by TextAt already, hence the extra test.
        if (!colours && LineAt(2)) Fault(2, "number of colours is not a whole number, read as 3");
        // An unreadable count becomes 0 here and is then raised to 3 by the clamp.
        const int read = colours.value_or(0);
        table_.brojRazlBoja = std::clamp(read, 3, 6);
        if (colours && read != table_.brojRazlBoja)
            Fault(2, "number of colours " + std::to_string(read) + " is out of 3..6, read as " +
                         std::to_string(table_.brojRazlBoja));

        // The fourth line tells the two formats apart. With a '#' it gives the number of missions
        // and the board starts one line later; without one it is already the first board row.
        const std::string* missionLine = LineAt(3);
        if (missionLine && missionLine->find('#') != std::string::npos) {
            headerLines_ = 4;
            table_.toAdd = 7;
            // Skips the first character, so "#2" gives 2. The line holds a '#' and so has at least
            // one character to skip.
            const auto count = ParseInt(std::string_view(*missionLine).substr(1));
            if (!count) {
                Fault(3, "number of missions is not a whole number after '#', read as 1");
                table_.numberOfMissions = 1;
            } else if (*count < 1 || *count > LevelTable::kMaxMissions) {
                Refuse(3, "number of missions " + std::to_string(*count) + " is out of 1.." +
                              std::to_string(LevelTable::kMaxMissions));
                // With 0 missions ReadMissions reads no block, so a senseless count cannot lead it
                // through the rest of the text.
                table_.numberOfMissions = 0;
            } else {
                table_.numberOfMissions = *count;
            }
        } else {
            headerLines_ = 3;
            // toAdd differs between the formats and must stay in step with headerLines_, because
            // ReadCompanion derives the header length from it.
            table_.toAdd = 5;
            table_.numberOfMissions = 1;
        }
    }

    // `count` rows of `width` characters from line `first` on, top row first; short or missing
    // lines are filled with `fill`.
    std::vector<std::string> ReadRows(int first, int width, char fill, std::string_view what) const {
        std::vector<std::string> rows;
        for (int i = 0; i < table_.brojVrsta; ++i) {
            std::string row(TextAt(first + i, what));
            // A wholly missing line has been reported by TextAt, so just lines that exist but are
            // too short are reported here.
            if (static_cast<int>(row.size()) < width && LineAt(first + i))
                Fault(first + i, std::string(what) + " is shorter than " + std::to_string(width) +
                                     " characters, filled with '" + fill + "'");
            // Pads short rows and also cuts longer ones, so each row has exactly the given width
            // and can be indexed by column without a further test.
            row.resize(width, fill);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // A board with no cell to play on: nothing to match, and every goal would count as met.
    void RefuseEmptyBoard() {
        // A single character other than N anywhere is enough for the board to count as having a
        // piece.
        const bool anyPiece = std::any_of(table_.board.begin(), table_.board.end(), [](const std::string& row) {
            return row.find_first_not_of('N') != row.npos;
        });
        // The refusal names the header line at fault: the first for the columns, the second for
        // the rows.
        if (table_.brojKolona < 1 || table_.brojVrsta < 1)
            Refuse(table_.brojKolona < 1 ? 0 : 1, "a board of " + std::to_string(table_.brojKolona) + "x" +
                                                      std::to_string(table_.brojVrsta) + " cells");
        else if (!anyPiece)
            Refuse(headerLines_, "the board holds no piece");
    }

    // Returns the line after the last block.
    int ReadMissions() {
        // The first block follows the board: with 4 header lines and 9 rows it starts at index 13.
        int u = headerLines_ + table_.brojVrsta;
        for (int m = 0; m < table_.numberOfMissions; ++m) {
            if (!LineAt(u)) {
                Refuse(u, "the table ends after " + std::to_string(m) + " of its " +
                              std::to_string(table_.numberOfMissions) + " mission blocks");
                // The count is cut to the blocks really read, so it agrees with the size of the
                // mission list.
                table_.numberOfMissions = m;
                break;
            }
            LevelTable::Mission mission;
            mission.keyLine = u;
            const auto kind = LevelTable::KindOfKey(lines_[u]);
            // The fallback kind has a five-line block, which also decides where the next block is
            // looked for.
            if (!kind) Fault(u, "unknown mission key, read as a ScoreInTurns block");
            mission.kind = kind.value_or(GameTypes::PointsTurns);
            ReadBlock(mission);
            table_.missions.push_back(std::move(mission));
            // Uses the stored mission, since the local one has been moved from. The length comes
            // from the kind, not from how many lines were understood, so a faulty line does not
            // shift the blocks after it.
            u += LevelTable::BlockLength(table_.missions.back().kind, table_.brojVrsta);
        }
        return u;
    }

    // Reads the lines below the key, laid out by kind. Bring-down and jelly have moves or seconds
    // for each tier and then a grid; the others have a goal for each tier and a single line of
    // moves or seconds. The offsets used here have to agree with BlockLength.
    void ReadBlock(LevelTable::Mission& mission) {
        const int u = mission.keyLine;
        const GameTypes kind = mission.kind;
        if (IsBringDown(kind)) {
            // One count serves all three tiers; what changes from tier to tier is the moves or
            // seconds on the next three lines.
            mission.bringDownCount = IntAt(u + 1, "pieces to bring down");
            RequireCount(u + 1, "pieces to bring down", mission.bringDownCount, LevelTable::kMaxGoalCount);
            for (int t = 0; t < 3; ++t) mission.tierValue[t] = MovesOrSecondsAt(u + 2 + t, kind);
            ReadBringDownLayer(mission, u + 5);
            return;
        }
        if (IsJelly(kind)) {
            for (int t = 0; t < 3; ++t) mission.tierValue[t] = MovesOrSecondsAt(u + 1 + t, kind);
            ReadJellyLayer(mission, u + 4);
            return;
        }
        for (int t = 0; t < 3; ++t) {
            const int line = u + 1 + t;
            if (IsCollect(kind)) {
                mission.tierGoals[t] = ReadGoals(line, TextAt(line, "goal list"), true);
                // Capped before the check, so an entry that is dropped anyway cannot get the level
                // refused.
                CapGoals(line, mission.tierGoals[t]);
                RequireGoals(line, "goal list", mission.tierGoals[t]);
            } else if (IsRocket(kind)) {
                // Rocket lists are plain counts; an entry with a letter is left out, and a list
                // left with no entry is refused.
                mission.tierGoals[t] = ReadGoals(line, TextAt(line, "rocket list"), false);
                RequireGoals(line, "rocket list", mission.tierGoals[t]);
            } else if (IsBalance(kind)) {
                ReadPans(line, mission.tierGoals[t], mission.tierRightPan[t]);
            } else if (IsDig(kind)) {
                mission.tierValue[t] = IntAt(line, "dig depth");
                // The drill measures progress as a share of the depth: it must be at least 1.
                if (mission.tierValue[t] < 1) {
                    Fault(line, "dig depth below 1, read as 1");
                    mission.tierValue[t] = 1;
                }
                // The low end has been dealt with above, so this call matters for depths over the
                // limit.
                mission.tierValue[t] = Bounded(line, "dig depth", mission.tierValue[t], 1, LevelTable::kMaxDigDepth);
            } else {
                mission.tierValue[t] = IntAt(line, "score to reach");
                RequireCount(line, "score to reach", mission.tierValue[t], LevelTable::kMaxScore);
            }
        }
        // Shared by all three tiers of these kinds, which is why Mission::MovesOrSeconds ignores
        // the tier for them.
        mission.movesOrSeconds = MovesOrSecondsAt(u + 4, kind);
        if (IsBalance(kind)) {
            mission.maxBalanceGap = IntAt(u + 5, "largest allowed gap");
            // The scale divides by the gap, and a gap below 1 fails the first move.
            if (mission.maxBalanceGap < 1) {
                // A gap too small is replaced by 10 and not by the nearest valid value, because a
                // gap of 1 would leave hardly any room for play.
                Fault(u + 5, "largest allowed gap below 1, read as 10");
                mission.maxBalanceGap = 10;
            }
            mission.maxBalanceGap =
                Bounded(u + 5, "largest allowed gap", mission.maxBalanceGap, 1, LevelTable::kMaxBalanceGap);
        }
        if (IsDig(kind)) {
            mission.firstRow = IntAt(u + 5, "first row");
            // The row to keep free of stones must lie on the board once lowered by one.
            const int bounded = std::clamp(mission.firstRow, 1, std::max(1, table_.brojVrsta));
            if (bounded != mission.firstRow) {
                Fault(u + 5, "first row " + std::to_string(mission.firstRow) + " is off the board, read as " +
                                 std::to_string(bounded));
                mission.firstRow = bounded;
            }
        }
    }

    int MovesOrSecondsAt(int line, GameTypes kind) {
        // The key's ending decides both the word used in the log and which limit applies, so a
        // time level is not measured against the limit for moves.
        const bool seconds = LevelTable::IsTimeKind(kind);
        const std::string_view what = seconds ? "seconds" : "moves";
        const int value = IntAt(line, what);
        RequireCount(line, what, value, seconds ? LevelTable::kMaxSeconds : LevelTable::kMaxMoves);
        return value;
    }

    // An empty list would count as met at once; so would an entry of zero or fewer pieces.
    void RequireGoals(int line, std::string_view what, const LevelTable::GoalList& goals) {
        if (goals.empty()) Refuse(line, "no entry in the " + std::string(what));
        for (const LevelTable::GoalEntry& goal : goals) {
            // The loop goes on after a bad entry, so the log names each of them while the table
            // keeps the first as its refusal.
            if (goal.number >= 1 && goal.number <= LevelTable::kMaxGoalCount) continue;
            Refuse(line, "count " + std::to_string(goal.number) + " in the " + std::string(what) + " is out of 1.." +
                             std::to_string(LevelTable::kMaxGoalCount));
        }
    }

    // Splits a list at ';' into counts with an optional goal letter. Entries that cannot be read
    // are logged and left out, so the result may be shorter than the text suggests.
    LevelTable::GoalList ReadGoals(int line, std::string_view text, bool letters) const {
        LevelTable::GoalList goals;
        for (std::string_view entry : SplitViews(text, ';')) {
            // The whole entry is tried as a number first: "12" gives 12 with letter 0, which Tip
            // reads as all types.
            if (auto number = ParseInt(entry)) {
                goals.push_back({*number, 0});
                continue;
            }
            if (letters && entry.size() >= 2) {
                // Otherwise the last character is taken as the letter, so "12x" gives 12 and 'x'.
                if (auto number = ParseInt(entry.substr(0, entry.size() - 1))) {
                    goals.push_back({*number, entry.back()});
                    continue;
                }
            }
            Fault(line, "goal entry \"" + std::string(entry) + "\" is not a count" +
                            (letters ? " with an optional goal letter" : "") + ", left out");
        }
        return goals;
    }

    // Every goal entry is dealt a colour of its own: a list longer than the colours would never
    // finish its draw.
    void CapGoals(int line, LevelTable::GoalList& goals) const {
        const auto colours = static_cast<size_t>(table_.brojRazlBoja);
        if (goals.size() <= colours) return;
        Fault(line, "goal list has " + std::to_string(goals.size()) + " entries for " + std::to_string(colours) +
                        " colours; the entries past the colours are left out");
        // Keeps the first entries: five goals on a board of four colours lose the fifth.
        goals.resize(colours);
    }

    void ReadPans(int line, LevelTable::GoalList& left, LevelTable::GoalList& right) {
        const std::string_view text = TextAt(line, "pan lists");
        const auto parts = SplitViews(text, '/');
        // Without a '/' the whole line goes to the left pan.
        if (parts.size() < 2) Fault(line, "pan lists without '/': the right pan is empty");
        left = ReadGoals(line, parts[0], true);
        if (parts.size() >= 2) right = ReadGoals(line, parts[1], true);
        const auto colours = static_cast<size_t>(table_.brojRazlBoja);
        // Both pans draw on the same colours. The longer pan loses its last entry each time, and
        // on a tie the right one does: 4 and 3 entries with 5 colours become 3 and 3, then 3 and
        // 2.
        if (left.size() + right.size() > colours) {
            Fault(line, "pans hold " + std::to_string(left.size() + right.size()) + " entries for " +
                            std::to_string(colours) + " colours; entries are left out of the fuller pan");
            while (left.size() + right.size() > colours) (left.size() > right.size() ? left : right).pop_back();
        }
        if (left.empty() || right.empty()) Fault(line, "a balance pan holds no entry");
        // The pans are checked as one list, so a single empty pan is just logged, while two empty
        // ones refuse the level.
        LevelTable::GoalList both = left;
        both.insert(both.end(), right.begin(), right.end());
        RequireGoals(line, "balance pans", both);
    }

    void ReadJellyLayer(LevelTable::Mission& mission, int first) {
        mission.layer = ReadRows(first, table_.brojKolona, '0', "jelly row");
        // Digits above 2 would give the jelly piece kinds that are no jelly at all.
        bool anyJelly = false;
        for (int i = 0; i < table_.brojVrsta; ++i) {
            for (char& cell : mission.layer[i]) {
                // Counted before the character is replaced; once found, the flag stays set for the
                // rest of the layer.
                anyJelly = anyJelly || cell == '1' || cell == '2';
                if (cell >= '0' && cell <= '2') continue;
                Fault(first + i, std::string("jelly layer character '") + cell + "' is not 0, 1 or 2, read as 0");
                cell = '0';
            }
        }
        // Without any jelly there would be nothing to clear, so the level is refused.
        if (!anyJelly) Refuse(first, "the jelly layer holds no jelly");
    }

    // Keeps the grid and also works out, for each column, the row where pieces enter (S) and the
    // row where they leave (E).
    void ReadBringDownLayer(LevelTable::Mission& mission, int first) const {
        const int columns = table_.brojKolona;
        mission.layer = ReadRows(first, columns, '0', "bring-down row");
        // A column without a mark keeps -1, which is no valid row.
        mission.bringDownStartPos.assign(columns, -1);
        mission.bringDownEndPos.assign(columns, -1);
        // Top row first, so a lower mark of the same letter overwrites a higher one.
        for (int i = 0; i < table_.brojVrsta; ++i) {
            // Flips the text order: of 9 rows, the first text line is row 8 and the last is row 0.
            const int row = table_.brojVrsta - 1 - i;
            for (int c = 0; c < columns; ++c) {
                if (mission.layer[i][c] == 'S') mission.bringDownStartPos[c] = row;
                if (mission.layer[i][c] == 'E') mission.bringDownEndPos[c] = row;
            }
        }
    }

    // Unlike TextAt it throws when the line is missing, which ends the trailer. For use inside
    // ReadGuardedTrailer, the one place that catches TrailerStop.
    const std::string& Need(int index, std::string_view what) const {
        if (const std::string* line = LineAt(index)) return *line;
        throw TrailerStop{index, "missing line (" + std::string(what) + ")"};
    }

    float NeedDecimal(int index, std::string_view what) const {
        if (auto value = ParseDecimal(Need(index, what))) return *value;
        throw TrailerStop{index, std::string(what) + " is not a number"};
    }

    // Whatever was read before a stop stays in the table. The complete flag is set after the last
    // item, so it tells a full trailer from one cut short.
    void ReadGuardedTrailer(int first) {
        try {
            ReadTrailerItems(first);
            table_.trailerComplete = true;
        } catch (const TrailerStop& stop) {
            Fault(stop.line, stop.what + "; the rest of the trailer is not read");
            engine::Log::Line("ERROR2!");
        }
    }

    void ReadTrailerItems(int first) {
        const int rows = table_.brojVrsta;
        const std::string& magicLine = Need(first, "magic breaker weight");
        // The first item is the lenient one: a line that is no number counts as 0, and an empty
        // line does so without a log entry. The weights after it stop the trailer instead.
        const auto magic = ParseDecimal(magicLine);
        // Not a number reads as 0, as the format has it, but not without a word.
        if (!magic && !Trim(magicLine).empty()) Fault(first, "magic breaker weight is not a number, read as 0");
        table_.verovatnocaPadanja = DropWeight(first, "magic breaker weight", magic.value_or(0.0f));
        table_.bombDropRate =
            DropWeight(first + 1, "countdown bomb weight", NeedDecimal(first + 1, "countdown bomb weight"));
        const auto bombDefault = ParseInt(Need(first + 2, "countdown of a dropped bomb"));
        // There is no fallback countdown here; an unreadable one ends the trailer and leaves the
        // table's default in place.
        if (!bombDefault) throw TrailerStop{first + 2, "countdown of a dropped bomb is not a whole number"};
        table_.bombDefault =
            Bounded(first + 2, "countdown of a dropped bomb", *bombDefault, 0, LevelTable::kMaxCountdown);

        const int countdownLines = first + 3;
        for (int i = 0; i < rows; ++i) ReadCountdownRow(countdownLines + i, rows - 1 - i);

        ReadRocketStarts(countdownLines + rows);
        table_.rocketRate =
            DropWeight(countdownLines + rows + 1, "rocket rate", NeedDecimal(countdownLines + rows + 1, "rocket rate"));
        table_.chameleonRate = DropWeight(countdownLines + rows + 2, "chameleon rate",
                                          NeedDecimal(countdownLines + rows + 2, "chameleon rate"));

        const int teleporterLines = countdownLines + rows + 3;
        // Two passes over the same lines, because an entry may stand above its exit in the text
        // and has to find it already registered.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < rows; ++i) ReadTeleporterRow(teleporterLines + i, rows - 1 - i, pass == 0);
        // An exit that no entry matched still has the 0, 0 it was created with, which is why the
        // log names that cell as its source.
        for (const auto& exit : table_.teleporterExits) {
            const bool fed = std::any_of(table_.teleporterEntries.begin(), table_.teleporterEntries.end(),
                                         [&](const auto& entry) { return entry.key == exit.key; });
            if (!fed)
                Fault(teleporterLines + rows - 1 - exit.row,
                      "teleporter exit \"" + exit.key + "\" has no entry; it is fed from (0, 0)");
        }
        // This is just reported, and the table is kept as it is.
        const bool holes = std::any_of(table_.board.begin(), table_.board.end(),
                                       [](const std::string& row) { return row.find('N') != std::string::npos; });
        if (table_.HasTeleporters() && holes)
            Fault(teleporterLines, "a board with teleporters has 'N' cells, which its fill chains cannot walk");
    }

    // The refill weighs these against the colour count: above the bound every new piece is one.
    float DropWeight(int line, std::string_view what, float value) const {
        return Bounded(line, what, value, 0.0f, LevelTable::kMaxDropWeight);
    }

    void ReadCountdownRow(int index, int row) {
        const std::string& line = Need(index, "countdown row");
        const int columns = table_.brojKolona;
        // Too short a row could not be split into pairs safely, so it ends the trailer; extra
        // characters after the last column are ignored.
        if (static_cast<int>(line.size()) < 2 * columns)
            throw TrailerStop{index, "countdown row is shorter than two characters per column"};
        for (int c = 0; c < columns; ++c) {
            // Two characters per column: column 3 takes the characters at 6 and 7.
            const std::string_view pair = std::string_view(line).substr(2 * c, 2);
            if (pair == "00") continue;
            const auto value = ParseInt(pair);
            if (!value) throw TrailerStop{index, "countdown \"" + std::string(pair) + "\" is not a number"};
            const char cell = table_.Cell(c, row);
            // A countdown on a hole suggests that the rows are out of step, so it stops the
            // trailer, whereas a countdown on the wrong piece below is merely left out.
            if (cell == 'N') throw TrailerStop{index, "countdown on a cell without a piece"};
            // Arming a piece that is no countdown bomb would fail the level without a bomb to see.
            if (!IsCountdownBomb(cell)) {
                Fault(index, "countdown on a cell that holds no countdown bomb, left out");
                continue;
            }
            if (*value < 1) {
                Fault(index, "countdown " + std::to_string(*value) + " is out of 1.." +
                                 std::to_string(LevelTable::kMaxCountdown) + ", left out");
                continue;
            }
            table_.countdowns.push_back({c, row, *value});
        }
    }

    // Reads one start per column from entries of the form x:y, each ended by '$'. An entry's place
    // in the list is its column.
    void ReadRocketStarts(int index) {
        const int columns = table_.brojKolona;
        const std::string& line = Need(index, "rocket starts");
        const auto entries = SplitViews(line, '$');
        // Sized before the entries are read, so columns whose entry is missing or skipped keep a
        // default start and can still be indexed.
        table_.rocketPositions.assign(columns, {});
        // Only text ended by '$' is an entry; anything after the last one is not read.
        if (!Trim(entries.back()).empty())
            Fault(index, "rocket starts \"" + std::string(entries.back()) + "\" are not ended by '$', not read");
        // Stops one short, since the last part is the text after the final '$'. In "2:8$$4:-1$"
        // the starts go to columns 0 and 2, and column 1 keeps its default.
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            const std::string_view entry = entries[i];
            if (entry.empty()) {
                engine::Log::Line("RocketPozition Problem");
                Fault(index, "empty rocket start entry " + std::to_string(i));
                continue;
            }
            if (static_cast<int>(i) >= columns) {
                engine::Log::Line("RocketPozition Problem x1 larger");
                Fault(index, "rocket start entry " + std::to_string(i) + " is beyond the columns");
                continue;
            }
            const auto parts = SplitViews(entry, ':');
            if (parts.size() < 2) throw TrailerStop{index, "rocket start without ':'"};
            const auto x = ParseDecimal(parts[0]);
            const auto y = parts[1] == "-1" ? std::optional<float>(-1.0f) : ParseDecimal(parts[1]);
            if (!x || !y) throw TrailerStop{index, "rocket start \"" + std::string(entry) + "\" is not two numbers"};
            LevelTable::RocketStart start{*x, *y};
            // The spawn reads the grid at the start without testing the upper bounds.
            if (start.x >= columns || start.y >= table_.brojVrsta) {
                Fault(index, "rocket start \"" + std::string(entry) + "\" is off the board, never used");
                // Uses the same -1 that the table text uses for y as a start that is not to be
                // used.
                start = {-1, -1};
            }
            table_.rocketPositions[i] = start;
        }
    }

    // Exits are registered on the first pass, entries matched on the second.
    void ReadTeleporterRow(int index, int row, bool exits) {
        const std::string& line = Need(index, "teleporter row");
        const int columns = table_.brojKolona;
        if (static_cast<int>(line.size()) < 3 * columns)
            throw TrailerStop{index, "teleporter row is shorter than three characters per column"};
        for (int c = 0; c < columns; ++c) {
            // Three characters per column: a kind letter and a two-character key. The exit "b07"
            // and the entry "a07" belong together through the key "07".
            const std::string_view cell = std::string_view(line).substr(3 * c, 3);
            const std::string key(cell.substr(1));
            // The last two numbers are the source cell, filled in when an entry with the same key
            // turns up in the second pass.
            if (exits && cell[0] == 'b') table_.teleporterExits.push_back({c, row, key, 0, 0});
            if (exits || cell[0] != 'a') continue;
            // If not a single exit was found, the entry has nowhere to lead and the trailer ends.
            // An entry whose key merely matches no exit is still stored.
            if (table_.teleporterExits.empty()) throw TrailerStop{index, "teleporter entry without any exit"};
            // The search does not stop at the first match, so all exits with this key get the
            // entry's cell. If several entries share a key, the last one read wins.
            for (auto& exit : table_.teleporterExits) {
                if (exit.key != key) continue;
                exit.x1 = c;
                exit.y1 = row;
            }
            table_.teleporterEntries.push_back({c, row, key});
        }
    }

    // Joins two grids, one of letters and one of digit pairs, into a single string per row with
    // three characters for each cell.
    void ReadDigRows(int first) {
        const int columns = table_.brojKolona;
        const int rows = table_.brojVrsta;
        const std::vector<std::string> cells = ReadRows(first, columns, 'R', "dig row");
        const std::vector<std::string> pairs = ReadRows(first + rows, 2 * columns, '0', "dig countdown row");
        table_.digPrefabs.assign(rows, {});
        for (int i = 0; i < rows; ++i) {
            const int line = first + i;
            // Stored from the bottom up, so index 0 is the lowest row, which comes from the last
            // text line of the grid.
            std::string& prefab = table_.digPrefabs[rows - 1 - i];
            for (int c = 0; c < columns; ++c) {
                char letter = cells[i][c];
                std::string digits = pairs[i].substr(2 * c, 2);
                // A pair of zeros means no countdown and is written as "##", so a plain R cell
                // becomes "R##".
                if (digits == "00") digits = "##";
                // A new dig row reads two digits for every countdown bomb and for nothing else.
                if (IsCountdownBomb(letter) && !ParseInt(digits)) {
                    // A bomb without a usable countdown is turned into a plain piece, with the
                    // frozen bomb getting the letter F and the bare one R.
                    const char unarmed = KindOfCell(letter) == GemTypeEnum::KillerBomb ? 'R' : 'F';
                    Fault(line, std::string("dig row countdown bomb without a countdown, read as '") + unarmed + "'");
                    letter = unarmed;
                    digits = "##";
                } else if (!IsCountdownBomb(letter) && digits != "##") {
                    Fault(first + rows + i, "dig countdown on a cell that holds no countdown bomb, left out");
                    digits = "##";
                }
                prefab += letter;
                prefab += digits;
            }
        }
        const std::string* rotate = LineAt(first + 2 * rows);
        if (!rotate) Fault(first + 2 * rows, "missing line (rotate flag), read as off");
        // Anything other than exactly "0" switches the rotation on, an empty line included; a
        // missing line leaves it off.
        table_.rotateDeadDig = rotate && *rotate != "0";
    }

    // How many goal entries a jumper digit may name: the collect list, else both pans, at the
    // tier with the fewest; none when the level has neither.
    std::optional<size_t> JumperGoalCount() const {
        // Collect takes precedence over balance, and if a kind occurs more than once the last
        // mission of that kind is used.
        const LevelTable::Mission* collect = nullptr;
        const LevelTable::Mission* balance = nullptr;
        for (const auto& mission : table_.missions) {
            if (IsCollect(mission.kind)) collect = &mission;
            if (IsBalance(mission.kind)) balance = &mission;
        }
        std::optional<size_t> fewest;
        for (int t = 0; t < 3; ++t) {
            size_t count = 0;
            if (collect)
                count = collect->tierGoals[t].size();
            else if (balance)
                count = balance->tierGoals[t].size() + balance->tierRightPan[t].size();
            else
                return std::nullopt;
            // The smallest count is the one valid at every tier: lists of 3, 4 and 2 entries give
            // 2. The first tier has nothing to compare with and starts from its own count.
            fewest = std::min(fewest.value_or(count), count);
        }
        return fewest;
    }

    // A jumper digit past the goal entries has no colour to take: it stays a plain jumper.
    void MendJumpers() {
        const auto count = JumperGoalCount();
        // Without a collect or balance mission there is no list to check against, so the digits
        // stay as they are.
        if (!count) return;
        const auto mend = [&](char& cell, int line) {
            // The digit 4 names entry 0. With two entries, 4 and 5 are kept, while 6 would be
            // entry 2 and becomes a plain jumper.
            if (cell < '4' || cell > '9' || static_cast<size_t>(cell - '4') < *count) return;
            Fault(line, std::string("jumper '") + cell + "' names goal entry " + std::to_string(cell - '4') + " of " +
                            std::to_string(*count) + ", read as 'J'");
            cell = 'J';
        };
        for (int i = 0; i < table_.brojVrsta; ++i)
            for (char& cell : table_.board[i]) mend(cell, headerLines_ + i);
        // Needed just for the line numbers in the log; the mending itself works on the strings
        // already read.
        const int digFirst = DigFirstLine();
        for (size_t row = 0; row < table_.digPrefabs.size(); ++row) {
            std::string& prefab = table_.digPrefabs[row];
            // Steps from letter to letter in the three-character cells, so that a countdown digit
            // is not mistaken for a jumper.
            for (size_t k = 0; k < prefab.size(); k += 3)
                mend(prefab[k], digFirst + table_.brojVrsta - 1 - static_cast<int>(row));
        }
    }

    // Adds up the same blocks ReadMissions walked through, so the result equals the start that
    // ReadAll passes to ReadDigRows.
    int DigFirstLine() const {
        const int rows = table_.brojVrsta;
        int after = headerLines_ + rows;
        for (const auto& mission : table_.missions) after += LevelTable::BlockLength(mission.kind, rows);
        return after + 6 + 2 * rows;
    }

    LevelTable& table_;
    std::string_view name_;
    std::vector<std::string> lines_;
    // The length of the short header, until ReadHeader decides between 3 and 4.
    int headerLines_ = 3;
};

}  // namespace

CollectTypeEnum LevelTable::GoalEntry::Tip() const {
    // Letter 0 marks an entry written without a letter, so its count is open to all types.
    if (letter == 0) return CollectTypeEnum::All;
    return Gem::ReverseTypeFromToChar(std::string_view(&letter, 1));
}

// The tier counts from 1, as StarTier gives it, and is clamped before indexing: 0 reads the first
// value and 5 the third. Kinds with a single limit return it for any tier.
int LevelTable::Mission::MovesOrSeconds(int tier) const {
    if (IsBringDown(kind) || IsJelly(kind)) return tierValue[std::clamp(tier, 1, 3) - 1];
    return movesOrSeconds;
}

// Returns the character with code 0, not the digit '0', outside the grid and for missions without
// a layer, so callers can tell no layer from an empty cell.
char LevelTable::Mission::LayerAt(int column, int row) const {
    const int rows = static_cast<int>(layer.size());
    if (row < 0 || row >= rows || column < 0) return 0;
    const std::string& line = layer[rows - 1 - row];
    return column < static_cast<int>(line.size()) ? line[column] : 0;
}

// Row 0 is the bottom one, so on a board of 9 rows it reads board[8]. Cells outside the board read
// as N, which lets callers look at neighbours without testing the edges.
char LevelTable::Cell(int column, int row) const {
    if (row < 0 || row >= brojVrsta || column < 0 || column >= brojKolona) return 'N';
    return board[brojVrsta - 1 - row][column];
}

char LevelTable::TutorialColour(int column, int row) const {
    // The colours are empty until the companion has been read, so that is tested before the rows
    // are indexed.
    if (tutorialColours.empty() || row < 0 || row >= brojVrsta || column < 0 || column >= brojKolona) return 0;
    return tutorialColours[brojVrsta - 1 - row][column];
}

bool LevelTable::HasMission(GameTypes kind) const {
    return std::any_of(missions.begin(), missions.end(), [kind](const Mission& m) { return m.kind == kind; });
}

bool LevelTable::IsDigLevel() const { return HasMission(GameTypes::DigTurns) || HasMission(GameTypes::DigTime); }

// The key must match in full, with no trimming, so a stray space makes it unknown and ReadMissions
// falls back to a score block.
std::optional<GameTypes> LevelTable::KindOfKey(std::string_view key) {
    for (const auto& entry : kKeys)
        if (entry.key == key) return entry.kind;
    return std::nullopt;
}

std::string_view LevelTable::KeyOf(GameTypes kind) {
    for (const auto& entry : kKeys)
        if (entry.kind == kind) return entry.key;
    // The same fallback as for an unknown key, so a kind without a table row is treated as a score
    // level played in turns.
    return "ScoreInTurns";
}

std::string_view LevelTable::FamilyOf(GameTypes kind) {
    const std::string_view key = KeyOf(kind);
    // Cuts at the last "In": "BringDownInTurns" gives "BringDown". The view points into the
    // constant table or a literal, so it stays valid.
    return key.substr(0, key.rfind("In"));
}

bool LevelTable::IsTimeKind(GameTypes kind) { return KeyOf(kind).ends_with("InTime"); }

// The length includes the key line. With 9 rows a bring-down block takes 14 lines and a jelly
// block 13; the sixth line of balance and dig holds the gap or the first row.
int LevelTable::BlockLength(GameTypes kind, int rows) {
    if (IsBringDown(kind)) return 5 + rows;
    if (IsJelly(kind)) return 4 + rows;
    if (IsBalance(kind) || IsDig(kind)) return 6;
    return 5;
}

// Returns a table even when the text is unusable; callers learn that from its refusal and not from
// an exception or an empty result.
LevelTable ReadLevelTable(std::string_view text, std::string_view tableName) {
    LevelTable table;
    TableReader(text, tableName, table).ReadAll();
    return table;
}

// Call it with a table that ReadLevelTable has filled, since the size and header length come from
// there. The tutorial colours are the one part it changes.
void ReadTutorialColours(LevelTable& table, std::string_view text, std::string_view tableName) {
    TableReader(text, tableName, table).ReadCompanion();
}
