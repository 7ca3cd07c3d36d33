#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/RecycledBlocks.h"

namespace engine {

// Identity of a live engine object: a slot and the generation it had when the object took it.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a Ref can point at (game objects and components). Registering gives the
// object a slot; when it is destroyed the slot's generation moves on and old handles read empty.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId objectId() const { return id_; }

    // Objects and components are made and destroyed by the hundred as pieces come and go.
    static void* operator new(std::size_t size) { return RecycledBlocks::TakeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { RecycledBlocks::GiveBlock(block, size); }

    // The object behind an id, or nullptr once it has been destroyed. Inline: every Ref read comes here.
    static Object* Lookup(ObjectId id) {
        if (id.slot == 0 || id.slot >= slotCount_) return nullptr;
        const Slot& slot = slots_[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    // One entry of the table of live objects; slot 0 stays empty, the null id.
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;  // while free: the slot freed before it (0: none)
    };

private:
    friend struct SlotTable;
    // The table's storage as Lookup reads it, kept in step by the table whenever it grows.
    inline static const Slot* slots_ = nullptr;
    inline static uint32_t slotCount_ = 0;
    ObjectId id_;
};

}  // namespace engine
