#pragma once

#include <optional>
#include <string>

#include "board/CollectTypeEnum.h"
#include "board/GemColorEnum.h"

class InGameManager;

// The goal text of the level scene: per mission what is still to do, each number followed by its
// icon as an inline quad of the mission's material, then the clock of a time level.
class GoalText {
public:
    // The rectangle of a goal entry's icon in its material's texture, as the quad tag writes it.
    static const char* ColorNumbersX(GemColorEnum c, CollectTypeEnum t);
    static const char* ColorNumbersY(GemColorEnum c, CollectTypeEnum t);
    static const char* ColorNumbersWidth(GemColorEnum c, CollectTypeEnum t);
    static const char* ColorNumbersHeight(GemColorEnum c, CollectTypeEnum t);

    // The text for the level's counters as they stand, trimmed; none when the counters cannot be
    // shown (a rocket mission without rocket entries).
    static std::optional<std::string> Build(const InGameManager& level);
    // "mm:ss", minutes with a leading 0 below ten minutes.
    static std::string Clock(int seconds);
};
