/*
 * Holds one clock state for the whole process, reads the local time through it, and converts times
 * to fields and text and back. After Set the clock is a stored time that Advance moves; otherwise
 * Advance adds to an offset that Now puts on top of the system's time. Format and ParseExact walk
 * a pattern with the same token table, while Parse tells the form of a date by its separators and
 * digit counts. Both parsers collect Fields and finish in Make, which checks ranges and the
 * calendar, so the readers before it may let a month 13 through.
 */
#include "engine/Clock.h"

#include "engine/Log.h"
#include "engine/TextParse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
using namespace std::chrono;

// When fixed, only fixedTime counts; when not, only offset does.
struct ClockState {
    bool fixed = false;
    LocalTime fixedTime{};
    milliseconds offset{0};
};
ClockState& SharedClockState() {
    // Created on first use, so it is ready even for code that runs during static initialisation.
    static ClockState state;
    return state;
}

// Larger moves are certainly a mistake (about 300 years) and would overflow the arithmetic.
constexpr double kLargestMoveSeconds = 1e10;

LocalTime SystemNow() {
    // std::tm has no part below a second, so the milliseconds are split off here and added back at
    // the end.
    const auto now = floor<milliseconds>(system_clock::now());
    const auto whole = floor<seconds>(now);
    const std::time_t stamp = system_clock::to_time_t(whole);
    std::tm parts{};
    localtime_r(&stamp, &parts);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 4 mean May 2024.
    const local_days day{year{parts.tm_year + 1900} / (parts.tm_mon + 1) / parts.tm_mday};
    // A leap second reads as the last second of its minute.
    return day + hours{parts.tm_hour} + minutes{parts.tm_min} + seconds{std::min(parts.tm_sec, 59)} + (now - whole);
}

struct PatternField {
    std::string_view token;
    int Clock::Fields::*field;
};
// Case tells MM (month) from mm (minute). No token begins another, so the order of rows doesn't
// matter.
constexpr PatternField kPatternFields[] = {
    {"yyyy", &Clock::Fields::year},       {"MM", &Clock::Fields::month},  {"dd", &Clock::Fields::day},
    {"HH", &Clock::Fields::hour},         {"mm", &Clock::Fields::minute}, {"ss", &Clock::Fields::second},
    {"fff", &Clock::Fields::millisecond},
};

const PatternField* FieldAt(std::string_view pattern, size_t at) {
    for (const auto& field : kPatternFields)
        if (pattern.substr(at, field.token.size()) == field.token) return &field;
    return nullptr;
}

// Reads a date-time text from left to right.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    // The '\0' at the end is no digit, so Number stops there without a bounds check of its own.
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    size_t SkipSpaces() {
        const size_t from = at_;
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) ++at_;
        return at_ - from;
    }
    bool TakeWord(std::string_view word) {
        if (text_.size() - at_ < word.size()) return false;
        // Only the text is put in upper case, so `word` must be given in capitals. The position
        // moves only after a full match.
        for (size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(text_[at_ + i])) != word[i]) return false;
        at_ += word.size();
        return true;
    }
    // From minDigits to maxDigits decimal digits.
    std::optional<int> Number(size_t minDigits, size_t maxDigits, size_t* digits = nullptr) {
        const size_t from = at_;
        int value = 0;
        // Stops at maxDigits even if more digits follow, leaving them for the next read. The
        // callers ask for seven at most, which an int holds.
        while (at_ - from < maxDigits && std::isdigit(static_cast<unsigned char>(Peek())))
            value = value * 10 + (text_[at_++] - '0');
        const size_t count = at_ - from;
        if (count < minDigits) return std::nullopt;
        if (digits) *digits = count;
        return value;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// Reads "Y-M-D", "Y/M/D", "Y.M.D" (four-digit year first) or "M/D/Y" (four-digit year last).
bool ReadDate(TextReader& reader, Clock::Fields& fields) {
    size_t firstDigits = 0, lastDigits = 0;
    const auto first = reader.Number(1, 4, &firstDigits);
    const char separator = reader.Peek();
    if (!first || (separator != '-' && separator != '/' && separator != '.')) return false;
    // The same separator must come again after the middle number, so "2024-05/03" is refused.
    reader.Take(separator);
    const auto middle = reader.Number(1, 2);
    if (!middle || !reader.Take(separator)) return false;
    const auto last = reader.Number(1, 4, &lastDigits);
    if (!last) return false;
    // Digit counts settle the order: "2024-5-3" is year first. "05/03/2024" falls to the case
    // below, as 3 May would be "05/03" there; "5/3/24" fits neither.
    if (firstDigits == 4 && lastDigits <= 2) {
        fields.year = *first;
        fields.month = *middle;
        fields.day = *last;
        return true;
    }
    if (separator == '/' && firstDigits <= 2 && lastDigits == 4) {
        fields.month = *first;
        fields.day = *middle;
        fields.year = *last;
        return true;
    }
    return false;
}

// Reads "H:mm", "H:mm:ss" or "H:mm:ss.fraction", with an optional AM or PM after it.
bool ReadTime(TextReader& reader, Clock::Fields& fields) {
    const auto hour = reader.Number(1, 2);
    if (!hour || !reader.Take(':')) return false;
    const auto minute = reader.Number(1, 2);
    if (!minute) return false;
    fields.hour = *hour;
    fields.minute = *minute;
    if (reader.Take(':')) {
        const auto second = reader.Number(1, 2);
        if (!second) return false;
        fields.second = *second;
        if (reader.Take('.')) {
            size_t digits = 0;
            const auto fraction = reader.Number(1, 7, &digits);
            if (!fraction) return false;
            int millis = *fraction;
            // Scales the digits to milliseconds: ".25" reads 25 with two digits and becomes 250,
            // while ".1234567" is cut, not rounded, to 123.
            for (; digits > 3; --digits) millis /= 10;
            for (; digits < 3; ++digits) millis *= 10;
            fields.millisecond = millis;
        }
    }
    reader.SkipSpaces();
    const bool am = reader.TakeWord("AM");
    const bool pm = !am && reader.TakeWord("PM");
    if (am || pm) {
        // With AM or PM the hour must be 1 to 12. Without them Make checks it against 0 to 23.
        if (fields.hour < 1 || fields.hour > 12) return false;
        // The remainder turns 12 into 0 first: 12 AM gives 0, 12 PM gives 12 and 2 PM gives 14.
        fields.hour = fields.hour % 12 + (pm ? 12 : 0);
    }
    return true;
}
}  // namespace

LocalTime Clock::Now() {
    const auto& state = SharedClockState();
    return state.fixed ? state.fixedTime : SystemNow() + state.offset;
}

void Clock::Set(LocalTime time) {
    auto& state = SharedClockState();
    state.fixed = true;
    state.fixedTime = time;
}

void Clock::Advance(double seconds) {
    // NaN compares false with any limit, hence the separate finite test. A refused move leaves the
    // clock as it was.
    if (!std::isfinite(seconds) || std::abs(seconds) > kLargestMoveSeconds) {
        Log::Write("Clock: ignored a move of ", seconds, " s");
        return;
    }
    // Rounds to the nearest millisecond, so a step of 0.0004 s moves nothing.
    const auto step = round<milliseconds>(duration<double>(seconds));
    auto& state = SharedClockState();
    if (state.fixed)
        state.fixedTime += step;
    else
        state.offset += step;
}

// A fresh state also drops an offset gathered before Set.
void Clock::UseSystem() { SharedClockState() = ClockState{}; }

Clock::Fields Clock::Split(LocalTime time) {
    // floor goes down for times before 1970 too, so the time of day is never negative.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return Fields{static_cast<int>(date.year()),
                  static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()),
                  static_cast<int>(clock.subseconds().count())};
}

std::optional<LocalTime> Clock::Make(const Fields& fields) {
    // Checked before the chrono types are built, because month and day don't reliably keep a
    // number above 255.
    if (fields.year < 1 || fields.year > 9999 || fields.month < 1 || fields.month > 12 || fields.day < 1 ||
        fields.day > 31)
        return std::nullopt;
    const year_month_day date{year{fields.year}, month{static_cast<unsigned>(fields.month)},
                              day{static_cast<unsigned>(fields.day)}};
    // ok() knows month lengths and leap years, which the limit of 31 above does not.
    if (!date.ok() || fields.hour < 0 || fields.hour > 23 || fields.minute < 0 || fields.minute > 59 ||
        fields.second < 0 || fields.second > 59 || fields.millisecond < 0 || fields.millisecond > 999)
        return std::nullopt;
    return local_days{date} + hours{fields.hour} + minutes{fields.minute} + seconds{fields.second} +
           milliseconds{fields.millisecond};
}

std::string Clock::Format(LocalTime time, std::string_view pattern) {
    const Fields fields = Split(time);
    std::string out;
    for (size_t at = 0; at < pattern.size();) {
        const PatternField* field = FieldAt(pattern, at);
        if (!field) {
            out += pattern[at++];
            continue;
        }
        std::string digits = std::to_string(fields.*field->field);
        // Pads to the token's width, so 5 under "fff" is "005"; a longer number is written whole.
        if (digits.size() < field->token.size()) digits.insert(0, field->token.size() - digits.size(), '0');
        out += digits;
        at += field->token.size();
    }
    return out;
}

std::optional<LocalTime> Clock::ParseExact(std::string_view text, std::string_view pattern) {
    TextReader reader(text);
    // Fields the pattern doesn't name keep their defaults: "HH:mm" alone gives a time on 1 January
    // of year 1.
    Fields fields;
    for (size_t at = 0; at < pattern.size();) {
        const PatternField* field = FieldAt(pattern, at);
        if (!field) {
            if (!reader.Take(pattern[at++])) return std::nullopt;
            continue;
        }
        // Taking exactly the token's width lets fields touch, as "yyyyMMdd" does with "20240503".
        const auto value = reader.Number(field->token.size(), field->token.size());
        if (!value) return std::nullopt;
        fields.*field->field = *value;
        at += field->token.size();
    }
    if (!reader.AtEnd()) return std::nullopt;
    return Make(fields);
}

std::optional<LocalTime> Clock::Parse(std::string_view text) {
    TextReader reader(Trim(text, " \t\n\v\f\r"));
    Fields fields;
    if (!ReadDate(reader, fields)) return std::nullopt;
    if (!reader.AtEnd()) {
        // A 'T' or at least one space must part date and time.
        if (!reader.Take('T') && reader.SkipSpaces() == 0) return std::nullopt;
        if (!ReadTime(reader, fields) || !reader.AtEnd()) return std::nullopt;
    }
    return Make(fields);
}

}  // namespace engine
