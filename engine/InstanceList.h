#pragma once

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
// copies are listed too, and the derived class's constructors need not mention this base. The
// list runs through the instances themselves, so that one comes and goes in constant time.
template <typename T>
class InstanceList {
public:
    InstanceList() = default;
    InstanceList(const InstanceList&) = default;
    // An assigned instance keeps its place in the list.
    InstanceList& operator=(const InstanceList& /*other*/) { return *this; }

    // Calls visit for each live instance, oldest first; the one visited may end meanwhile.
    template <typename F>
    static void ForEach(F&& visit) {
        for (Entry* entry = first_; entry;) {
            Entry* const next = entry->next;
            // The entry is this base's first and only member, so its address is the base's.
            visit(*static_cast<T*>(reinterpret_cast<InstanceList*>(entry)));
            entry = next;
        }
    }

private:
    struct Entry {
        Entry() : listed(!UnlistedInstances::active()) {
            if (!listed) return;
            prev = last_;
            (last_ ? last_->next : first_) = this;
            last_ = this;
        }
        Entry(const Entry&) : Entry() {}
        Entry& operator=(const Entry&) = delete;
        ~Entry() {
            if (!listed) return;
            (prev ? prev->next : first_) = next;
            (next ? next->prev : last_) = prev;
        }
        Entry* prev = nullptr;
        Entry* next = nullptr;
        bool listed;
    };

    // Plain pointers: instances may outlive static destruction (the world is a static too).
    inline static Entry* first_ = nullptr;
    inline static Entry* last_ = nullptr;

    Entry entry_;
};

}  // namespace engine
