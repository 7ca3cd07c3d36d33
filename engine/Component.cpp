/*
 * Lets a component run its own methods by name, now, later or in steps, and passes on changes of
 * its enabled flag. Names are looked up in the class's method table, and a Routine that a method
 * returns goes to the current World's scheduler. The accessors use owner_ unchecked, so they need
 * a component that has been added to an object.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void EnabledChange::operator()(bool /*enabled*/) const {
    if (owner) owner->EnabledChanged();
}

// Only the flag's value is copied, and it is bound to this component. The owner and the set-up
// state keep their defaults, so a copy starts out as not yet added.
Component::Component(const Component& other) : Object(other), enabled(other.enabled, {this}) {}

Component::~Component() {
    if (owner_) owner_->ComponentsChanged();
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
void Component::EnabledChanged() {
    if (owner_) World::Current().SyncLists(*this);  // a component not yet added is in no list
}

bool Component::isActiveAndEnabled() const { return enabled && owner_->activeInHierarchy(); }

bool Component::CallMethod(std::string_view name, const MessageArg& arg) {
    const TypeInfo::Invoker* method = Type().FindMethod(name);
    // False means only that the name is missing; a plain method has already run and gives true.
    if (!method) return false;
    std::optional<Routine> routine = (*method)(*this, arg);
    if (routine) World::Current().routines().Start(*this, name, std::move(*routine));
    return true;
}

RoutineHandle Component::StartRoutine(std::string_view name, const MessageArg& arg) {
    const TypeInfo::Invoker* method = Type().FindMethod(name);
    if (!method) {
        Log::Write("StartRoutine: ", Type().name, " has no routine ", name);
        return {};
    }
    std::optional<Routine> routine = (*method)(*this, arg);
    if (!routine) return {};  // a plain method: it has already run
    return World::Current().routines().Start(*this, name, std::move(*routine));
}

// The name need not be in the method table here; it is what StopRoutine takes.
RoutineHandle Component::StartRoutine(std::string_view name, Routine routine) {
    return World::Current().routines().Start(*this, name, std::move(routine));
}

void Component::StopRoutine(std::string_view name) { World::Current().routines().Stop(*this, name); }
void Component::StopAllRoutines() { World::Current().routines().StopAll(*this); }

void Component::Invoke(std::string_view name, float seconds) {
    // A missing name is logged, but the call is queued all the same.
    if (!Type().FindMethod(name)) Log::Write("Invoke: ", Type().name, " has no method ", name);
    World::Current().delayedCalls().Add(*this, name, seconds, -1);
}

void Component::InvokeRepeating(std::string_view name, float seconds, float repeatRate) {
    World::Current().delayedCalls().Add(*this, name, seconds, repeatRate);
}

void Component::CancelInvoke(std::string_view name) { World::Current().delayedCalls().Cancel(*this, name); }
void Component::CancelInvoke() { World::Current().delayedCalls().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const {
    return World::Current().delayedCalls().IsPending(*this, name);
}

}  // namespace engine
