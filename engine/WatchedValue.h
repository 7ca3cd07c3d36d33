#pragma once

#include <utility>

namespace engine {

// A value that makes a call just before each time it is set, while it still holds the old value:
// BeforeSet holds what the call needs (its owner, or nothing). It reads as the value. A copy takes
// the value only and makes no call until it is bound: the call of the original is about the
// original's owner.
template <typename T, typename BeforeSet>
class WatchedValue {
public:
    WatchedValue(T value = T{}) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor): set as the value
    WatchedValue(const WatchedValue& other) : value_(other.value_) {}
    WatchedValue& operator=(const WatchedValue& other) {
        if (this != &other) *this = other.value_;
        return *this;
    }
    WatchedValue& operator=(T value) {
        beforeSet_();
        value_ = std::move(value);
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor): reads as the value it is
    const T& get() const { return value_; }

    void Bind(BeforeSet beforeSet) { beforeSet_ = beforeSet; }

private:
    [[no_unique_address]] BeforeSet beforeSet_{};
    T value_;
};

}  // namespace engine
