/*
 * Stores a local time as six separate integer settings and rebuilds it from them. Write splits the
 * time and Read joins the parts again, so both must use the same keys.
 */
#include "services/SavedTime.h"

#include "engine/Log.h"
#include "engine/PrefsStore.h"

std::optional<engine::LocalTime> SavedTime::Read() const {
    using engine::PrefsStore;
    // The year is tested first so that a time never saved reads as none without the log line
    // below, which is for parts that make no date.
    if (PrefsStore::GetInt(year) == 0) return std::nullopt;
    const std::optional<engine::LocalTime> time =
        engine::Clock::Make({PrefsStore::GetInt(year), PrefsStore::GetInt(month), PrefsStore::GetInt(day),
                             PrefsStore::GetInt(hours), PrefsStore::GetInt(minutes), PrefsStore::GetInt(seconds), 0});
    if (!time) engine::Log::Write("The saved time under \"", year, "\" is not a date: taken as none");
    return time;
}

void SavedTime::Write(engine::LocalTime time) const {
    using engine::PrefsStore;
    const engine::Clock::Fields fields = engine::Clock::Split(time);
    PrefsStore::SetInt(year, fields.year);
    PrefsStore::SetInt(month, fields.month);
    PrefsStore::SetInt(day, fields.day);
    PrefsStore::SetInt(hours, fields.hour);
    PrefsStore::SetInt(minutes, fields.minute);
    PrefsStore::SetInt(seconds, fields.second);
}
