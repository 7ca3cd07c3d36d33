#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;

// Invoke / InvokeRepeating: named methods called after a delay; several of one name may wait.
class DelayedCalls {
public:
    void Add(const Component& owner, std::string_view name, double delay, double repeatRate);
    void Cancel(const Component& owner, std::string_view name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;
    // Calls every due call, earliest first.
    void RunDue();
    void Clear();

private:
    struct Call {
        ObjectId owner;
        std::string name;
        double due = 0;
        double repeatRate = -1;  // below 0: once
        uint64_t order = 0;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
