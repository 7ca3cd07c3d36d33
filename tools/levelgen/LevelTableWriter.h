#pragma once

#include <string>

#include "level/LevelTable.h"

// Writes a level table value as the text the reader takes, lines ended by bare line feeds.
class LevelTableWriter {
public:
    static std::string Write(const LevelTable& table);
    // The first-play companion: the same header, then the colour rows where the board rows stand.
    static std::string WriteCompanion(const LevelTable& table);
};
