/*
 * Writes the goals of the running level as one rich text string. Build goes through the missions
 * in order, appends each one's counters and an inline icon cut from the mission's material by
 * RectOf, and then adds the clock for a time level. A running width, shared by all missions,
 * decides through BreakAt where a new line starts. The counters are only read, so the text must be
 * built again whenever they change.
 */
#include "levelflow/GoalText.h"

#include <charconv>
#include <utility>

#include "level/InGameManager.h"

namespace {

// The numbers are kept as text because they are copied into the quad tag exactly as they stand
// here.
struct IconRect {
    const char* x;
    const char* y;
    const char* width;
    const char* height;
};

// Colour matters only for the type All; the other types have one icon each. A colour without a
// case gets the corner at 0, 0, and a type without a case gets a rectangle of no size.
IconRect RectOf(GemColorEnum c, CollectTypeEnum t) {
    switch (t) {
        case CollectTypeEnum::All: {
            switch (c) {
                case GemColorEnum::Red: return {"0.6f", "0.8f", "0.2f", "0.2f"};
                case GemColorEnum::Blue: return {"0", "0.805f", "0.2f", "0.2f"};
                case GemColorEnum::Green: return {"0.41f", "0.8f", "0.2f", "0.2f"};
                case GemColorEnum::Yellow: return {"0.2f", "0.8f", "0.2f", "0.2f"};
                case GemColorEnum::Orange: return {"0.41f", "0.595f", "0.2f", "0.2f"};
                case GemColorEnum::Pink: return {"0.2f", "0.595f", "0.2f", "0.2f"};
                default: return {"0", "0", "0.2f", "0.2f"};
            }
        }
        case CollectTypeEnum::SpecialVerticalOrSpecialHorizontal: return {"0f", "0.5714f", "0.5714f", "0.5714f"};
        case CollectTypeEnum::SpecialHorizontal: return {"0.507f", "0.335f", "0.25f", "0.25f"};
        case CollectTypeEnum::SpecialVertical: return {"0f", "0.335f", "0.25f", "0.25f"};
        case CollectTypeEnum::Bomb: return {"0.268f", "0.356f", "0.22f", "0.22f"};
        case CollectTypeEnum::SpecialSuper: return {"0.6f", "0.6f", "0.19f", "0.19f"};
        case CollectTypeEnum::Stone: return {"0", "0.595f", "0.21f", "0.21f"};
        case CollectTypeEnum::Rocket: return {"0.8f", "0.74f", "0.2f", "0.3f"};
        default: return {"0", "0", "0", "0"};
    }
}

// Appends an entry's count and its icon, written into the text as it grows.
void AppendEntry(std::string& text, const std::string& material, const InGameManager::CandyForCollecting& entry,
                 const char* closing) {
    // For 12 red items of type All the text gains 12 and a quad with x=0.6f, y=0.8f and 0.2f for
    // both width and height. The caller's closing also decides whether a blank follows the icon.
    const IconRect rect = RectOf(entry.boja, entry.tip);
    text += std::to_string(entry.number);
    text += "<quad material=";
    text += material;
    text += " size=60 x=";
    text += rect.x;
    text += " y=";
    text += rect.y;
    text += " width=";
    text += rect.width;
    text += " height=";
    text += rect.height;
    text += closing;
}

// A float in its shortest fixed form: 1500 stays 1500 and 100000 is not written 1e+05.
std::string Shortest(float value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the string is built from the start and the end of
    // what was written.
    return {digits, written.ptr};
}

// w is the width used on the current line, in rough units. The break comes after the entry that
// reaches the limit: with entries of width 2, limits 3 and 4 both put two on a line.
void BreakAt(std::string& text, int& w, int limit) {
    if (w < limit) return;
    text += "\n";
    w = 0;
}

// The text without the blanks at either end.
std::string Trimmed(std::string text) {
    constexpr const char* kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return "";
    // The tail is cut first, so that first still points at the right character for the second cut.
    text.erase(text.find_last_not_of(kSpace) + 1);
    text.erase(0, first);
    return text;
}

}  // namespace

// The four getters return pointers to string literals, which stay valid after the rectangle itself
// is gone.
const char* GoalText::ColorNumbersX(GemColorEnum c, CollectTypeEnum t) { return RectOf(c, t).x; }
const char* GoalText::ColorNumbersY(GemColorEnum c, CollectTypeEnum t) { return RectOf(c, t).y; }
const char* GoalText::ColorNumbersWidth(GemColorEnum c, CollectTypeEnum t) { return RectOf(c, t).width; }
const char* GoalText::ColorNumbersHeight(GemColorEnum c, CollectTypeEnum t) { return RectOf(c, t).height; }

// 600 seconds is where minutes reach two digits: 75 gives "01:15" and 605 gives "10:05". There are
// no hours, so 3600 gives "60:00".
std::string GoalText::Clock(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return (seconds < 600 ? "0" : "") + std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::optional<std::string> GoalText::Build(const InGameManager& level) {
    std::string text;
    // Room for a few entries with their icons, so that the text grows without moving.
    text.reserve(512);
    int w = 0;
    const int m = level.numberOfMissions;
    // The count is held to the length of tipNivoa so that the index below stays in range.
    const int missions = std::min(m, static_cast<int>(level.tipNivoa.size()));
    for (int i = 0; i < missions; ++i) {
        // Materials are counted from 1, so the first mission draws its icons from material 1.
        const std::string material = std::to_string(i + 1);
        switch (level.tipNivoa[static_cast<size_t>(i)]) {
            case GameTypes::PointsTime:
            case GameTypes::PointsTurns:
                // The score stands on a line of its own, so the width starts again at 0. A line
                // break left at either end of the whole text is trimmed off.
                text += "\n" + Shortest(level.levelScoreCap) + "\n";
                w = 0;
                break;
            case GameTypes::BringDownTime:
            case GameTypes::BringDownTurns:
                text += std::to_string(level.bringDownNumber) + "<quad material=" + material +
                        " size=60 x=0 y=0 width=1 height=1 />";
                w += 2;
                BreakAt(text, w, 3);
                break;
            case GameTypes::JellyTime:
            case GameTypes::JellyTurns:
                text += std::to_string(level.totalJelly) + "<quad material=" + material +
                        " size=60 x=0.7 y=0.7 width=0.33 height=0.33 />";
                w += 2;
                BreakAt(text, w, 4);
                break;
            case GameTypes::RocketTurns:
            case GameTypes::RocketTime: {
                // front() on an empty list is undefined, so the whole text is given up, including
                // what earlier missions added. Only the first rocket entry is shown.
                if (level.collectCandyRocket.empty()) return std::nullopt;
                const InGameManager::CandyForCollecting& first = level.collectCandyRocket.front();
                AppendEntry(text, material, first, " /> ");
                w += 2;
                BreakAt(text, w, 4);
                break;
            }
            case GameTypes::DigTurns:
            case GameTypes::DigTime:
                // With digLevel 5 and currentDigLevel 2 this reads "3/5". It counts as width 3, so
                // it stays below the limit alone but causes a break after an entry of width 2.
                text += std::to_string(level.digLevel - level.currentDigLevel) + "/" + std::to_string(level.digLevel);
                w += 3;
                BreakAt(text, w, 4);
                break;
            case GameTypes::CollectTime:
            case GameTypes::CollectTurns:
                for (const auto& entry : level.collectCandyRegular) {
                    AppendEntry(text, material, entry, "/> ");
                    w += 2;
                    BreakAt(text, w, 3);
                }
                break;
            case GameTypes::BalanceTime:
            case GameTypes::BalanceTurns: {
                // With two or more missions each pan is set between bars, which marks it off from
                // its neighbours.
                const char* frame = m >= 2 ? "|" : "";
                text += frame;
                for (const auto& entry : level.collectCandy) {
                    AppendEntry(text, material, entry, "/>");
                    w += 2;
                }
                text += frame;
                // The width is checked only after the whole first pan, so a pan is not split; two
                // entries on a fresh line reach 4 and move the slash to the next line.
                BreakAt(text, w, 4);
                text += "/";
                text += frame;
                for (const auto& entry : level.collectCandy2) {
                    AppendEntry(text, material, entry, "/>");
                    w = 2;
                }
                text += frame;
                BreakAt(text, w, 4);
                break;
            }
        }
    }
    if (level.IsTimeMission()) text += "\n" + Clock(InGameManager::secondsSoFar);
    return Trimmed(std::move(text));
}
