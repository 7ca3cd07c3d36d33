/*
 * Checks the engine's clock: standing still at a set time, following the system, moving by
 * seconds, and turning times into text and back. Expected times are built by At, which goes
 * through Clock::Make and so through the same range checks the tests examine. ParseExact accepts
 * only text that fits its pattern, while Parse tries a fixed group of forms by itself.
 */
#include "engine/Clock.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <limits>

#include "tests/support/EngineFixture.h"

using engine::Clock;
using engine::LocalTime;

namespace {

// A refused date fails the test but still yields a default time, so the caller never reads an
// empty optional.
LocalTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0) {
    const auto time = Clock::Make({year, month, day, hour, minute, second, millisecond});
    EXPECT_TRUE(time.has_value());
    return time.value_or(LocalTime{});
}

class ClockTest : public EngineFixture {};

TEST_F(ClockTest, SetClockStandsStillAndMovesOnlyByAdvance) {
    Clock::Set(At(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(Clock::Now(), At(2024, 12, 31, 23, 59, 59));
    Clock::Advance(1);
    EXPECT_EQ(Clock::Format(Clock::Now()), "2025-01-01 00:00:00");
    // 86460 s is one day of 86400 s plus one minute, which leads from 00:00:00 to 00:01:00 on the
    // next day.
    Clock::Advance(86460);
    EXPECT_EQ(Clock::Format(Clock::Now()), "2025-01-02 00:01:00");
    // Moves may go backwards and keep fractions: 00:01:00 less a quarter second is 00:00:59.750.
    Clock::Advance(-0.25);
    EXPECT_EQ(Clock::Format(Clock::Now(), "HH:mm:ss.fff"), "00:00:59.750");
}

TEST_F(ClockTest, FollowsTheSystemsLocalTimeAndCanBeMovedThere) {
    const std::time_t stamp = std::time(nullptr);
    std::tm local{};
    localtime_r(&stamp, &local);
    // tm_year counts from 1900 and tm_mon from 0. tm_sec may be 60 in a leap second, which Make
    // refuses, hence the cap at 59.
    const LocalTime system = At(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                std::min(local.tm_sec, 59));
    // Five seconds of slack, since the system's clock runs on between the reading above and each
    // check.
    const auto near = [](LocalTime a, LocalTime b) { return std::chrono::abs(a - b) < std::chrono::seconds(5); };
    EXPECT_TRUE(near(Clock::Now(), system)) << Clock::Format(Clock::Now());

    // Without a Set before it, the move becomes an offset on the running system time.
    Clock::Advance(3600);
    EXPECT_TRUE(near(Clock::Now(), system + std::chrono::hours(1))) << Clock::Format(Clock::Now());

    Clock::Set(At(2000, 1, 1));
    // Must drop both the time set just above and the hour added earlier.
    Clock::UseSystem();
    EXPECT_TRUE(near(Clock::Now(), system));
}

TEST_F(ClockTest, IgnoresMovesThatCannotBeTimes) {
    Clock::Set(At(2024, 5, 3));
    Clock::Advance(std::numeric_limits<double>::quiet_NaN());
    // Finite, but far beyond what a time can hold, so it is refused like the NaN and the clock
    // stays where it was.
    Clock::Advance(1e300);
    EXPECT_EQ(Clock::Now(), At(2024, 5, 3));
    EXPECT_TRUE(engine::Log::Contains("Clock: ignored a move"));
}

TEST_F(ClockTest, MakeRefusesFieldsOutOfRange) {
    EXPECT_TRUE(Clock::Make({2024, 2, 29}).has_value());
    // Each entry is out of range in a single field: 29 February outside a leap year, month 13 or
    // 0, 31 April, hour 24, minute 60, second 60, millisecond 1000, and the years 0 and 10000.
    const Clock::Fields wrong[] = {
        {2023, 2, 29},    {2024, 13, 1},       {2024, 0, 1},           {2024, 4, 31},
        {2024, 1, 1, 24}, {2024, 1, 1, 0, 60}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, 0, 0, 0, 1000},
        {0, 1, 1},        {10000, 1, 1},
    };
    for (const auto& fields : wrong)
        EXPECT_FALSE(Clock::Make(fields).has_value()) << fields.year << "-" << fields.month << "-" << fields.day;
}

TEST_F(ClockTest, SplitGivesBackTheFields) {
    const auto fields = Clock::Split(At(1999, 12, 31, 23, 58, 7, 125));
    EXPECT_EQ(fields.year, 1999);
    EXPECT_EQ(fields.month, 12);
    EXPECT_EQ(fields.day, 31);
    EXPECT_EQ(fields.hour, 23);
    EXPECT_EQ(fields.minute, 58);
    EXPECT_EQ(fields.second, 7);
    EXPECT_EQ(fields.millisecond, 125);
}

TEST_F(ClockTest, FormatAndParseExactFollowThePattern) {
    const LocalTime time = At(2024, 5, 3, 4, 7, 9, 45);
    EXPECT_EQ(Clock::Format(time), "2024-05-03 04:07:09");
    // Fields are padded to the width of the pattern: 45 ms under "fff" is "045", as the year 33
    // below is "0033".
    EXPECT_EQ(Clock::Format(time, "dd.MM.yyyy HH:mm:ss.fff"), "03.05.2024 04:07:09.045");
    EXPECT_EQ(Clock::Format(At(33, 1, 2)), "0033-01-02 00:00:00");

    EXPECT_EQ(Clock::ParseExact("03.05.2024 04:07:09", "dd.MM.yyyy HH:mm:ss"), At(2024, 5, 3, 4, 7, 9));
    EXPECT_EQ(Clock::ParseExact("20240503", "yyyyMMdd"), At(2024, 5, 3));
    for (const char* text : {"3.05.2024 04:07:09", "03.05.2024 04:07:09 ", "03-05-2024 04:07:09", "31.02.2024 04:07:09",
                             "03.05.2024 04:07", ""})
        EXPECT_FALSE(Clock::ParseExact(text, "dd.MM.yyyy HH:mm:ss").has_value()) << text;
}

TEST_F(ClockTest, ParseReadsTheInvariantForms) {
    // With slashes the order depends on where the year stands: "2024/5/3" and "5/3/2024" are both
    // 3 May. Digits past the millisecond are cut, so .1234567 gives 123. 12 am is hour 0, and
    // 12:30 PM stays 12:30.
    const struct {
        const char* text;
        LocalTime expected;
    } cases[] = {
        {"2024-05-03 14:07:09", At(2024, 5, 3, 14, 7, 9)},
        {"  2024-05-03T14:07:09.25  ", At(2024, 5, 3, 14, 7, 9, 250)},
        {"2024-05-03 14:07:09.1234567", At(2024, 5, 3, 14, 7, 9, 123)},
        {"2024/5/3", At(2024, 5, 3)},
        {"2024.05.03 7:05", At(2024, 5, 3, 7, 5)},
        {"05/03/2024 14:07:09", At(2024, 5, 3, 14, 7, 9)},
        {"5/3/2024 2:07:09 PM", At(2024, 5, 3, 14, 7, 9)},
        {"5/3/2024 12:00:00 am", At(2024, 5, 3, 0, 0, 0)},
        {"5/3/2024 12:30 PM", At(2024, 5, 3, 12, 30)},
    };
    for (const auto& c : cases) {
        const auto parsed = Clock::Parse(c.text);
        // An assert, because the next line dereferences the result.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text << " read as " << Clock::Format(*parsed, "yyyy-MM-dd HH:mm:ss.fff");
    }
}

TEST_F(ClockTest, ParseRefusesWhatIsNoDate) {
    // Near misses of the accepted forms: an hour without minutes, mixed separators, day first with
    // dots, 13 together with PM, a zone letter, and eight fraction digits where seven still read.
    for (const char* text : {"", "hello", "2024-05", "2024-05-03 14", "2024-05-03 25:00", "2024-13-01", "2024-05/03",
                             "03.05.2024", "13/31/2024", "2024-05-03 14:07:09 XM", "5/3/2024 13:00 PM",
                             "2024-05-03 14:07:09Z", "20245-05-03", "2024-05-03 14:07:09.12345678", "2024-05-03x"})
        EXPECT_FALSE(Clock::Parse(text).has_value()) << text;
}

TEST_F(ClockTest, FormattedTextParsesBack) {
    const LocalTime time = At(2031, 8, 17, 9, 3, 51);
    EXPECT_EQ(Clock::Parse(Clock::Format(time)), time);
}

}  // namespace
