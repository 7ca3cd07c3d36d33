#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Component;

// The running routines of the world, resumed in the order they were started.
class RoutineScheduler {
public:
    RoutineHandle Start(Component& owner, std::string_view name, Routine routine);
    void Stop(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    bool IsRunning(uint64_t id) const;
    size_t runningCount() const;

    // Routines whose NextFrame, Seconds or Until wait is over.
    void ResumeWaiting();
    // Routines waiting on EndOfFrame.
    void ResumeEndOfFrame();
    // Ends every routine (world reset).
    void Clear();

private:
    struct Entry {
        uint64_t id = 0;
        ObjectId owner;
        std::string name;
        Routine::Handle handle;
        bool finished = false;  // done or stopped; the frame is destroyed at the next sweep
    };
    void Resume(size_t index);
    void FinishAwaiters(uint64_t finishedId);
    bool WaitIsOver(const Entry& entry) const;
    void Sweep();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int running_ = 0;  // resumes in progress: no sweeping meanwhile
};

}  // namespace engine
