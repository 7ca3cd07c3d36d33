/*
 * Queues method calls by name and makes them once their time has come. Cancelling only marks an
 * entry and RunDue erases marked ones at its end, so indices hold while called methods add or
 * cancel. Owners are kept as ids and looked up just before the call; when one is gone, its entry
 * is dropped.
 */
#include "engine/DelayedCalls.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Time.h"

namespace engine {

// A negative delay counts as 0, and the rising order number settles ties between equal due times.
void DelayedCalls::Add(const Component& owner, std::string_view name, double delay, double repeatRate) {
    calls_.push_back({owner.objectId(), std::string(name), Time::timeAsDouble + std::max(0.0, delay), repeatRate,
                      nextOrder_++, false});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
    for (Call& call : calls_)
        if (call.owner == owner.objectId() && call.name == name) call.cancelled = true;
}

void DelayedCalls::CancelAll(const Component& owner) {
    for (Call& call : calls_)
        if (call.owner == owner.objectId()) call.cancelled = true;
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner.objectId() && c.name == name; });
}

void DelayedCalls::RunDue() {
    const double now = Time::timeAsDouble + Time::kTimeTolerance;
    // Each call runs at most once a frame; calls added meanwhile wait for a later frame.
    const size_t known = calls_.size();
    while (true) {
        size_t best = known;
        for (size_t i = 0; i < known; ++i) {
            const Call& call = calls_[i];
            if (call.cancelled || call.due > now) continue;
            if (best == known || call.due < calls_[best].due ||
                (call.due == calls_[best].due && call.order < calls_[best].order))
                best = i;
        }
        if (best == known) break;
        Call& call = calls_[best];
        auto* owner = static_cast<Component*>(Object::Lookup(call.owner));
        // The name is copied and the entry updated before CallMethod, because the called method
        // may Add, which can reallocate calls_ and leave the reference dangling.
        const std::string name = call.name;
        if (call.repeatRate >= 0 && owner) {
            call.due += std::max(call.repeatRate, 1e-3);
            // Missed repeats are dropped: at rate 1, a call due at 10 but run at 12.5 moves to 11,
            // still past, and so to 13.5.
            if (call.due <= now) call.due = Time::timeAsDouble + std::max(call.repeatRate, 1e-3);
        } else {
            call.cancelled = true;
        }
        if (owner) owner->CallMethod(name);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
}

void DelayedCalls::Clear() { calls_.clear(); }

}  // namespace engine
