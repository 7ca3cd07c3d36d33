/*
 * Keeps only the object's id and looks the object up at each access, so a dereference costs a
 * lookup and needs a live object.
 */
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

// A generation-checked handle: reads empty once its object has been destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->objectId() : ObjectId{}) {}
    template <typename U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::Lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }

    // Ids are compared without a lookup: handles to two different destroyed objects both equal
    // nullptr, yet not each other.
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    ObjectId id_;
};

}  // namespace engine
