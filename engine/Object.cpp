#include "engine/Object.h"

#include <vector>

namespace engine {

struct SlotTable {
    std::vector<Object::Slot> slots = std::vector<Object::Slot>(1);  // slot 0 stays empty: the null id
    // The slot freed last, 0 when none is free; each free slot names the one freed before it.
    uint32_t lastFreed = 0;
    SlotTable() { Publish(); }
    void Publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
    [[gnu::noinline]] uint32_t NewSlot() {
        slots.emplace_back();
        Publish();
        return static_cast<uint32_t>(slots.size() - 1);
    }
};

namespace {
// Never destroyed: the world is a static too, and may be made before the first object, so at exit
// its objects can outlive any static table and still unregister. Made at the first object, from a
// pointer set before any static is made.
SlotTable* slotTable = nullptr;

[[gnu::noinline]] SlotTable& NewTable() {
    slotTable = new SlotTable;
    return *slotTable;
}

SlotTable& Table() { return slotTable ? *slotTable : NewTable(); }

ObjectId Register(Object* object) {
    SlotTable& table = Table();
    uint32_t slot = table.lastFreed;
    if (slot != 0)
        table.lastFreed = table.slots[slot].nextFree;
    else
        slot = table.NewSlot();
    Object::Slot& entry = table.slots[slot];
    entry.object = object;
    return {slot, entry.generation};
}
}  // namespace

Object::Object() : id_(Register(this)) {}
Object::Object(const Object&) : id_(Register(this)) {}

Object::~Object() {
    SlotTable& table = Table();
    Slot& slot = table.slots[id_.slot];
    slot.object = nullptr;
    ++slot.generation;
    slot.nextFree = table.lastFreed;
    table.lastFreed = id_.slot;
}

}  // namespace engine
