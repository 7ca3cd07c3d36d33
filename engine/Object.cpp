#include "engine/Object.h"

#include <vector>

namespace engine {

struct SlotTable {
    std::vector<Object::Slot> slots = std::vector<Object::Slot>(1);  // slot 0 stays empty: the null id
    std::vector<uint32_t> freeSlots;
    SlotTable() { Publish(); }
    void Publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<uint32_t>(slots.size());
    }
};

namespace {
// Never destroyed: the world is a static too, and may be made before the first object, so at exit
// its objects can outlive any static table and still unregister.
SlotTable& Table() {
    static auto* table = new SlotTable;
    return *table;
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
        table.Publish();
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

}  // namespace engine
