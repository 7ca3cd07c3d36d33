#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Component;

// The running routines of the world, resumed in the order they were started. Each suspended
// routine is filed by what it waits for (frame, game time, condition, end of frame, another
// routine), so that a phase looks only at routines whose wait may be over.
class RoutineScheduler {
public:
    RoutineHandle Start(Component& owner, std::string_view name, Routine routine);
    // A routine awaiting one that is stopped resumes in the next routine phase.
    void Stop(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    bool IsRunning(uint64_t id) const;
    size_t runningCount() const { return running_; }

    // Routines whose NextFrame, Seconds or Until wait is over, and those whose awaited routine was stopped.
    void ResumeWaiting();
    // Routines waiting on EndOfFrame.
    void ResumeEndOfFrame();
    // Ends every routine (world reset).
    void Clear();

private:
    // A filed wait: stale once its routine has finished or waits for something else.
    struct Waiting {
        uint64_t order = 0;
        uint32_t slot = 0;
        uint32_t wait = 0;
        double key = 0;  // the frame or game time it is due at
    };
    struct Entry {
        ObjectId owner;
        std::string name;
        Routine::Handle handle;
        uint64_t order = 0;       // start order
        uint32_t generation = 1;  // moves on when the slot is freed: old handles read as ended
        uint32_t wait = 0;        // moves on with each wait: older filings are stale
        bool live = false;
        bool finished = false;  // done or stopped; the frame is destroyed at the next sweep
        bool resuming = false;
        std::vector<Waiting> awaiters;  // routines awaiting this one
    };

    uint32_t TakeSlot();
    void KeepRoomForEverySlot();
    bool Current(const Waiting& waiting) const;
    bool WaitIsOver(const Entry& entry) const;
    void Resume(uint32_t slot);
    void File(uint32_t slot);
    void Finish(uint32_t slot);
    void StopSlot(uint32_t slot);
    void ResumeAwaiters(uint32_t slot);
    void ResumeInOrder(std::vector<Waiting>& due);
    void Sweep();

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> finishedSlots_;
    std::vector<uint32_t> sweeping_;
    // Waits by kind: frames in the order filed, game time as a heap, conditions polled every
    // phase, end of frame as a heap by start order, awaiters of a stopped routine.
    std::vector<Waiting> nextFrame_;
    std::vector<Waiting> seconds_;
    std::vector<Waiting> until_;
    std::vector<Waiting> endOfFrame_;
    std::vector<Waiting> released_;
    std::vector<Waiting> due_;
    std::vector<Waiting> later_;
    uint64_t nextOrder_ = 1;
    size_t running_ = 0;
    int resumes_ = 0;  // resumes in progress: no sweeping meanwhile
};

}  // namespace engine
