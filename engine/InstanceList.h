#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// While one lives, new instances stay out of their lists: components that are never part of the
// world (a template's prototype) are neither drawn nor hit.
class UnlistedInstances {
public:
    UnlistedInstances() { ++depth_; }
    ~UnlistedInstances() { --depth_; }
    UnlistedInstances(const UnlistedInstances&) = delete;
    UnlistedInstances& operator=(const UnlistedInstances&) = delete;
    static bool active() { return depth_ > 0; }

private:
    inline static int depth_ = 0;
};

// Keeps every live instance of a class listed in the order they were made (cameras, colliders),
// so that a query visits them without walking the whole world. T derives from InstanceList<T>;
// copies are listed too, and the derived class's constructors need not mention this base.
template <typename T>
class InstanceList {
public:
    // Calls visit for each live instance, oldest first.
    template <typename F>
    static void ForEach(F&& visit) {
        // The entry is this base's first and only member, so its address is the base's.
        for (Entry* entry : Entries()) visit(*static_cast<T*>(reinterpret_cast<InstanceList*>(entry)));
    }

private:
    struct Entry {
        Entry() : listed(!UnlistedInstances::active()) {
            if (listed) Entries().push_back(this);
        }
        Entry(const Entry&) : Entry() {}
        Entry& operator=(const Entry&) { return *this; }
        ~Entry() {
            if (!listed) return;
            auto& entries = Entries();
            entries.erase(std::find(entries.begin(), entries.end(), this));
        }
        bool listed;
    };

    // Never destroyed: instances may outlive static destruction (the world is a static too).
    static std::vector<Entry*>& Entries() {
        static auto* entries = new std::vector<Entry*>;
        return *entries;
    }

    Entry entry_;
};

}  // namespace engine
