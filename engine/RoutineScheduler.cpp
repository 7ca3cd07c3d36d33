/*
 * Runs coroutines from wait to wait: Start resumes a body until it first suspends, the awaiter
 * writes what it waits for into the promise, and File puts a stamped record in the list for that
 * kind of wait. ResumeWaiting and ResumeEndOfFrame later collect the records that may be due and
 * resume them by start order. Records stay filed when a routine stops or moves on; Current
 * recognises the stale ones by their wait count. Ended routines keep their slot and coroutine
 * frame until Sweep, which does nothing while a resume is in progress.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {

// Heap orders (std heaps keep the greatest on top): the earliest time, then the earliest start.
struct DueLater {
    template <typename W>
    bool operator()(const W& a, const W& b) const {
        return a.key != b.key ? a.key > b.key : a.order > b.order;
    }
};
struct StartedLater {
    template <typename W>
    bool operator()(const W& a, const W& b) const {
        return a.order > b.order;
    }
};

// The generation sits above the slot: slot 3 in generation 1 is 0x100000003. Generations start at
// 1, so id 0, from a handle that started nothing, does not read as slot 0.
uint64_t IdOf(uint32_t slot, uint32_t generation) { return (static_cast<uint64_t>(generation) << 32) | slot; }
}  // namespace

// The exception stops here: the coroutine goes on to its final suspend, so Resume sees it as done
// and finishes it like a normal end.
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

uint32_t RoutineScheduler::TakeSlot() {
    if (!freeSlots_.empty()) {
        const uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    entries_.emplace_back();
    KeepRoomForEverySlot();
    return static_cast<uint32_t>(entries_.size() - 1);
}

void RoutineScheduler::KeepRoomForEverySlot() {
    // Every routine may wait in the same list at once: filing a wait then never grows one. The
    // lists a resume may be walking (due_, sweeping_) get their room before their walks.
    const size_t room = entries_.capacity();
    for (std::vector<uint32_t>* slots : {&freeSlots_, &finishedSlots_}) slots->reserve(room);
    for (std::vector<Waiting>* list : {&nextFrame_, &seconds_, &until_, &endOfFrame_, &released_, &later_})
        list->reserve(room);
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::string_view name, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint32_t slot = TakeSlot();
    Entry& entry = entries_[slot];
    entry.owner = owner.objectId();
    entry.name.assign(name);
    entry.handle = handle;
    entry.order = nextOrder_++;
    entry.live = true;
    entry.finished = false;
    ++running_;
    ++owner.routineCount_;
    // Taken before the resume: the body may start routines that grow entries_ and leave entry
    // dangling, and if it ends at once the sweep moves the generation on.
    const uint64_t id = IdOf(slot, entry.generation);
    Resume(slot);  // the body runs now, up to its first wait
    return {id};
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const auto slot = static_cast<uint32_t>(id & 0xffffffffu);
    if (slot >= entries_.size()) return false;
    const Entry& entry = entries_[slot];
    return entry.live && !entry.finished && IdOf(slot, entry.generation) == id;
}

// The wait count carries on when a slot is reused, so a record of the slot's former routine does
// not match the new one either.
bool RoutineScheduler::Current(const Waiting& waiting) const {
    const Entry& entry = entries_[waiting.slot];
    return entry.live && !entry.finished && entry.wait == waiting.wait;
}

// A wait on a routine is over as soon as that routine has ended, even in the same frame. Frame,
// time and condition waits need a suspension from an earlier frame: a NextFrame from frame 10 is
// over in frame 11.
bool RoutineScheduler::WaitIsOver(const Entry& entry) const {
    const auto& promise = entry.handle.promise();
    if (promise.wait == WaitKind::Routine) return !IsRunning(promise.awaitedRoutine);
    if (promise.waitingSinceFrame >= Time::frameCount) return false;
    switch (promise.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return Time::timeAsDouble + Time::kTimeTolerance >= promise.resumeAt;
        case WaitKind::Until: return !promise.until || promise.until();
        default: return false;
    }
}

void RoutineScheduler::Resume(uint32_t slot) {
    Routine::Handle handle = entries_[slot].handle;
    handle.promise().wait = WaitKind::None;
    ++entries_[slot].wait;  // what filed the last wait is stale from here on
    entries_[slot].resuming = true;
    ++resumes_;
    handle.resume();
    --resumes_;
    // The slot is not freed while resumes run, but the vector may have grown.
    entries_[slot].resuming = false;
    // A routine that stopped itself during the resume is already finished, and finishing it twice
    // would lower the counts twice.
    if (!entries_[slot].finished && handle.done()) Finish(slot);
    if (entries_[slot].finished)
        ResumeAwaiters(slot);
    else
        File(slot);
    // Only the outermost resume sweeps; a nested one may have been started from a routine whose
    // frame is still executing.
    if (resumes_ == 0) Sweep();
}

void RoutineScheduler::File(uint32_t slot) {
    Entry& entry = entries_[slot];
    const auto& promise = entry.handle.promise();
    Waiting waiting{entry.order, slot, entry.wait, 0};
    switch (promise.wait) {
        case WaitKind::NextFrame:
            waiting.key = static_cast<double>(promise.waitingSinceFrame);
            nextFrame_.push_back(waiting);
            break;
        case WaitKind::Seconds:
            waiting.key = promise.resumeAt;
            seconds_.push_back(waiting);
            std::push_heap(seconds_.begin(), seconds_.end(), DueLater{});
            break;
        case WaitKind::Until: until_.push_back(waiting); break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(waiting);
            std::push_heap(endOfFrame_.begin(), endOfFrame_.end(), StartedLater{});
            break;
        case WaitKind::Routine: {
            // The low half of the id is the awaited slot, whose entry holds the record until that
            // routine ends. If it has ended already, the next ResumeWaiting picks the record up.
            const uint64_t awaited = promise.awaitedRoutine;
            if (IsRunning(awaited))
                entries_[static_cast<uint32_t>(awaited & 0xffffffffu)].awaiters.push_back(waiting);
            else
                released_.push_back(waiting);
            break;
        }
        case WaitKind::None: break;  // nothing resumes it
    }
}

void RoutineScheduler::Finish(uint32_t slot) {
    Entry& entry = entries_[slot];
    entry.finished = true;
    --running_;
    if (auto* owner = static_cast<Component*>(Object::Lookup(entry.owner))) --owner->routineCount_;
    finishedSlots_.push_back(slot);
}

void RoutineScheduler::StopSlot(uint32_t slot) {
    if (entries_[slot].finished) return;
    Finish(slot);
    // A routine that stops itself hands over to its awaiters when its resume returns.
    if (entries_[slot].resuming) return;
    // Left for the next ResumeWaiting and not resumed here, so that Stop resumes no other routine
    // inside its caller.
    for (const Waiting& waiting : entries_[slot].awaiters) released_.push_back(waiting);
    entries_[slot].awaiters.clear();
}

// Awaiters go on in the same call in which the awaited routine ended. The list is moved out first,
// as a resume can grow entries_ and move the entry that holds it; each record is checked again,
// since one awaiter may stop another.
void RoutineScheduler::ResumeAwaiters(uint32_t slot) {
    if (entries_[slot].awaiters.empty()) return;
    std::vector<Waiting> awaiters;
    awaiters.swap(entries_[slot].awaiters);
    std::sort(awaiters.begin(), awaiters.end(), [](const Waiting& a, const Waiting& b) { return a.order < b.order; });
    for (const Waiting& waiting : awaiters)
        if (Current(waiting)) Resume(waiting.slot);
}

void RoutineScheduler::ResumeInOrder(std::vector<Waiting>& due) {
    std::sort(due.begin(), due.end(), [](const Waiting& a, const Waiting& b) { return a.order < b.order; });
    for (const Waiting& waiting : due) {
        if (!Current(waiting)) continue;
        const Entry& entry = entries_[waiting.slot];
        if (!Object::Lookup(entry.owner)) {
            StopSlot(waiting.slot);
        } else if (WaitIsOver(entry)) {
            Resume(waiting.slot);
        } else if (entry.handle.promise().wait == WaitKind::Until) {
            // The routine was not resumed, so its wait count is unchanged and the same record can
            // be filed again.
            until_.push_back(waiting);
        }
    }
}

void RoutineScheduler::ResumeWaiting() {
    const double now = Time::timeAsDouble + Time::kTimeTolerance;
    due_.clear();
    due_.reserve(entries_.capacity());
    later_.clear();
    // Waits filed from here on are not over before the next frame.
    size_t kept = 0;
    // Kept records move forward in place and stale ones drop out. A record filed in this frame has
    // a key equal to frameCount and stays.
    for (const Waiting& waiting : nextFrame_) {
        if (!Current(waiting)) continue;
        if (waiting.key < static_cast<double>(Time::frameCount))
            due_.push_back(waiting);
        else
            nextFrame_[kept++] = waiting;
    }
    nextFrame_.resize(kept);
    while (!seconds_.empty() && seconds_.front().key <= now) {
        std::pop_heap(seconds_.begin(), seconds_.end(), DueLater{});
        const Waiting waiting = seconds_.back();
        seconds_.pop_back();
        if (!Current(waiting)) continue;
        // Due by time but suspended in this frame, as with Seconds{0}: set aside until after the
        // walk, because pushing it back inside this loop would pop it again without end.
        if (entries_[waiting.slot].handle.promise().waitingSinceFrame >= Time::frameCount)
            later_.push_back(waiting);
        else
            due_.push_back(waiting);
    }
    for (const Waiting& waiting : until_)
        if (Current(waiting)) due_.push_back(waiting);
    // Emptied before the walk, because resumed routines and unmet conditions file into it during
    // ResumeInOrder.
    until_.clear();
    due_.insert(due_.end(), released_.begin(), released_.end());
    released_.clear();
    // Held up for the whole walk so that no slot is freed and reused between two resumes.
    ++resumes_;
    ResumeInOrder(due_);
    --resumes_;
    for (const Waiting& waiting : later_) {
        seconds_.push_back(waiting);
        std::push_heap(seconds_.begin(), seconds_.end(), DueLater{});
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // As a walk in start order over the routines of the phase's start: each is looked at once.
    const uint64_t boundary = nextOrder_;
    uint64_t last = 0;
    later_.clear();
    ++resumes_;
    while (!endOfFrame_.empty()) {
        std::pop_heap(endOfFrame_.begin(), endOfFrame_.end(), StartedLater{});
        const Waiting waiting = endOfFrame_.back();
        endOfFrame_.pop_back();
        if (!Current(waiting)) continue;
        // Routines started during the phase and those already passed wait for the next one. With
        // last at 5, a routine of order 5 or 3 that files again is set aside, while one of order 7
        // below the boundary still runs now.
        if (waiting.order >= boundary || waiting.order <= last) {
            later_.push_back(waiting);
            continue;
        }
        last = waiting.order;
        if (!Object::Lookup(entries_[waiting.slot].owner))
            StopSlot(waiting.slot);
        else
            Resume(waiting.slot);
    }
    --resumes_;
    for (const Waiting& waiting : later_) {
        endOfFrame_.push_back(waiting);
        std::push_heap(endOfFrame_.begin(), endOfFrame_.end(), StartedLater{});
    }
    Sweep();
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
    if (owner.routineCount_ == 0) return;
    const ObjectId id = owner.objectId();
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& entry = entries_[slot];
        if (entry.live && !entry.finished && entry.owner == id && entry.name == name) StopSlot(slot);
    }
    Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    const ObjectId id = owner.objectId();
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& entry = entries_[slot];
        if (entry.live && !entry.finished && entry.owner == id) StopSlot(slot);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (resumes_ > 0) return;
    // Destroying a frame may destroy objects that stop other routines: free the slots first.
    while (!finishedSlots_.empty()) {
        sweeping_.reserve(entries_.capacity());
        sweeping_.swap(finishedSlots_);
        // Makes a nested Sweep return at once. Routines that end while a frame is destroyed
        // collect in finishedSlots_, and the outer loop takes them in its next round.
        ++resumes_;
        for (const uint32_t slot : sweeping_) {
            Entry& entry = entries_[slot];
            const Routine::Handle handle = entry.handle;
            entry.handle = {};
            entry.live = false;
            ++entry.generation;
            ++entry.wait;
            entry.awaiters.clear();
            freeSlots_.push_back(slot);
            // Last, since the destructors it runs may start a routine in this very slot or grow
            // entries_, after which entry must not be used.
            handle.destroy();
        }
        --resumes_;
        sweeping_.clear();
    }
}

void RoutineScheduler::Clear() {
    // Finish and not StopSlot, because the awaiters end here as well and are not to be resumed.
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].live && !entries_[slot].finished) Finish(slot);
    Sweep();
    nextFrame_.clear();
    seconds_.clear();
    until_.clear();
    endOfFrame_.clear();
    released_.clear();
}

}  // namespace engine
