#pragma once

#include <string>
#include <utility>

// One teleporter exit: the entry cell (x1, y1) that feeds it and the two key characters that
// pair the entry with the exit in the level table.
class TeleporterClass {
public:
    TeleporterClass() = default;
    TeleporterClass(int sx1, int sy1, std::string keyy) : x1(sx1), y1(sy1), key(std::move(keyy)) {}

    int x1 = 0;
    int y1 = 0;
    std::string key;
};
