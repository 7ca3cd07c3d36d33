#include "engine/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null id
    std::vector<uint32_t> freeSlots;
};
SlotTable& Table() {
    static SlotTable table;
    return table;
}

ObjectId Register(Object* object) {
    auto& table = Table();
    uint32_t slot;
    if (!table.freeSlots.empty()) {
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[slot].object = object;
    return {slot, table.slots[slot].generation};
}
}  // namespace

Object::Object() : id_(Register(this)) {}
Object::Object(const Object&) : id_(Register(this)) {}

Object::~Object() {
    auto& table = Table();
    Slot& slot = table.slots[id_.slot];
    slot.object = nullptr;
    ++slot.generation;
    table.freeSlots.push_back(id_.slot);
}

Object* Object::Lookup(ObjectId id) {
    if (id.slot == 0) return nullptr;
    const auto& table = Table();
    if (id.slot >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.slot];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
