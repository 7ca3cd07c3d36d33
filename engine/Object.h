#pragma once

#include <cstdint>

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

    // The object behind an id, or nullptr once it has been destroyed.
    static Object* Lookup(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace engine
