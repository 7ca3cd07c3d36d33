#pragma once

#include <optional>

#include "engine/Clock.h"

// A date-time kept in the saved settings as six ints, to the whole second. A year absent or 0
// means none; parts out of range read as none.
struct SavedTime {
    const char* year;
    const char* month;
    const char* day;
    const char* hours;
    const char* minutes;
    const char* seconds;

    std::optional<engine::LocalTime> Read() const;
    void Write(engine::LocalTime time) const;
};
