#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
}

void Routine::promise_type::unhandled_exception() { Log::Write("Routine ended by an exception"); }

void MarkWait(Routine::Handle handle, WaitKind kind) {
    handle.promise().wait = kind;
    handle.promise().waitingSinceFrame = Time::frameCount;
}

void Seconds::await_suspend(Routine::Handle h) const {
    h.promise().resumeAt = Time::timeAsDouble + seconds;
    MarkWait(h, WaitKind::Seconds);
}

bool RoutineHandle::await_ready() const { return !World::Current().routines().IsRunning(id); }

RoutineHandle RoutineScheduler::Start(Component& owner, std::string_view name, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint64_t id = nextId_++;
    entries_.push_back({id, owner.objectId(), std::string(name), handle, false});
    Resume(entries_.size() - 1);  // the body runs now, up to its first wait
    return {id};
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle handle = entries_[index].handle;
    const uint64_t id = entries_[index].id;
    handle.promise().wait = WaitKind::None;
    ++running_;
    handle.resume();
    --running_;
    // The vector may have grown meanwhile: find the entry again by position.
    Entry& entry = entries_[index];
    if (!entry.finished && handle.done()) entry.finished = true;
    if (entry.finished) FinishAwaiters(id);
    if (running_ == 0) Sweep();
}

void RoutineScheduler::FinishAwaiters(uint64_t finishedId) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!entry.finished && entry.handle.promise().wait == WaitKind::Routine &&
            entry.handle.promise().awaitedRoutine == finishedId)
            Resume(i);
    }
}

bool RoutineScheduler::WaitIsOver(const Entry& entry) const {
    const auto& promise = entry.handle.promise();
    if (promise.waitingSinceFrame >= Time::frameCount) return false;
    switch (promise.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::timeAsDouble + kTimeTolerance >= promise.resumeAt;
        case WaitKind::Until: return !promise.until || promise.until();
        default: return false;
    }
}

void RoutineScheduler::ResumeWaiting() {
    const size_t count = entries_.size();
    ++running_;
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].finished) continue;
        if (!Object::Lookup(entries_[i].owner)) {
            entries_[i].finished = true;
            continue;
        }
        if (WaitIsOver(entries_[i])) Resume(i);
    }
    --running_;
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t count = entries_.size();
    ++running_;
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[i];
        if (entry.finished || entry.handle.promise().wait != WaitKind::EndOfFrame) continue;
        if (!Object::Lookup(entry.owner)) {
            entries_[i].finished = true;
            continue;
        }
        Resume(i);
    }
    --running_;
    Sweep();
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
    for (Entry& entry : entries_)
        if (entry.owner == owner.objectId() && entry.name == name) entry.finished = true;
    if (running_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : entries_)
        if (entry.owner == owner.objectId()) entry.finished = true;
    if (running_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id && !e.finished; });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

void RoutineScheduler::Sweep() {
    auto isFinished = [](const Entry& e) { return e.finished; };
    if (std::none_of(entries_.begin(), entries_.end(), isFinished)) return;
    // Destroying a frame may destroy objects that stop other routines: take them out first.
    std::vector<Routine::Handle> handles;
    for (const Entry& entry : entries_)
        if (entry.finished) handles.push_back(entry.handle);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), isFinished), entries_.end());
    ++running_;
    for (Routine::Handle handle : handles) handle.destroy();
    --running_;
}

void RoutineScheduler::Clear() {
    for (Entry& entry : entries_) entry.finished = true;
    Sweep();
}

}  // namespace engine
