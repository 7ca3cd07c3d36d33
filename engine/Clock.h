#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local date and time, to the millisecond. Arithmetic and comparison are std::chrono's.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// The wall clock: the system's local time, or a time that tests and scripts set and move.
class Clock {
public:
    struct Fields {
        int year = 1;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };

    static constexpr std::string_view kDefaultPattern = "yyyy-MM-dd HH:mm:ss";

    static LocalTime Now();
    // Stops the clock at `time`; from then on only Advance moves it, until UseSystem.
    static void Set(LocalTime time);
    // Moves the clock by `seconds` (back when negative), whether it is set or follows the system.
    static void Advance(double seconds);
    // Follows the system's local time again, with nothing added.
    static void UseSystem();

    static Fields Split(LocalTime time);
    // Empty when a field is out of range (month 13, 30 February, hour 24, year 0 or above 9999).
    static std::optional<LocalTime> Make(const Fields& fields);

    // Patterns use yyyy, MM, dd, HH, mm, ss and fff; every other character stands for itself.
    static std::string Format(LocalTime time, std::string_view pattern = kDefaultPattern);
    // The whole text must match the pattern, each field with all its digits.
    static std::optional<LocalTime> ParseExact(std::string_view text, std::string_view pattern);
    // Reads the invariant culture's usual forms: "2024-05-03 14:07:09", "2024-05-03T14:07:09.250",
    // "2024/05/03", "05/03/2024 2:07 PM" (month first). A date alone is midnight.
    static std::optional<LocalTime> Parse(std::string_view text);
};

}  // namespace engine
