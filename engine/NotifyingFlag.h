#pragma once

namespace engine {

// A bool that makes a call when its value changes: OnChange holds what the call needs (its owner,
// or nothing) and is called with the new value. It reads and is set as the bool; setting the
// value it already has costs a compare. A copy takes the value only and makes no call until it is
// bound: the call of the original is about the original's owner.
template <typename OnChange>
class NotifyingFlag {
public:
    NotifyingFlag(bool value = false) : value_(value) {}  // NOLINT(google-explicit-constructor): set as a bool
    NotifyingFlag(bool value, OnChange onChange) : onChange_(onChange), value_(value) {}
    NotifyingFlag(const NotifyingFlag& other) : value_(other.value_) {}
    NotifyingFlag& operator=(const NotifyingFlag& other) {
        if (this != &other) *this = other.value_;
        return *this;
    }
    NotifyingFlag& operator=(bool value) {
        if (value == value_) return *this;
        value_ = value;
        onChange_(value);
        return *this;
    }
    operator bool() const { return value_; }  // NOLINT(google-explicit-constructor): reads as the bool it is

    void Bind(OnChange onChange) { onChange_ = onChange; }

private:
    [[no_unique_address]] OnChange onChange_{};
    bool value_ = false;
};

}  // namespace engine
