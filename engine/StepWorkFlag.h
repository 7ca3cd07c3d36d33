#pragma once

namespace engine {

class Component;

// A bool of a component that may give its FrameStep work: setting it brings the component back
// from a rest (World::RestStep). It wakes the component it is bound to; a copy is bound to none.
class StepWorkFlag {
public:
    StepWorkFlag(bool value = false) : value_(value) {}  // NOLINT(google-explicit-constructor): set as a bool
    StepWorkFlag(const StepWorkFlag& other) : value_(other.value_) {}
    StepWorkFlag& operator=(const StepWorkFlag& other) {
        if (this != &other) *this = other.value_;
        return *this;
    }
    StepWorkFlag& operator=(bool value);
    operator bool() const { return value_; }  // NOLINT(google-explicit-constructor): reads as the bool it is

    void Bind(Component& owner) { owner_ = &owner; }

private:
    Component* owner_ = nullptr;
    bool value_ = false;
};

}  // namespace engine
