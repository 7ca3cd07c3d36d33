#include "services/NotificationManager.h"

GEMFALL_REGISTER_COMPONENT(NotificationManager);

std::string NotificationManager::StampText(engine::LocalTime time) { return engine::Clock::Format(time); }

std::optional<engine::LocalTime> NotificationManager::ReadStamp(std::string_view text) {
    return engine::Clock::Parse(text);
}
