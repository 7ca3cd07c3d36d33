#pragma once

// Whether the level has ended. Setting it brings every resting piece back to the step list: after
// the end each piece counts frames towards its clean-up.
class LevelEndFlag {
public:
    LevelEndFlag() = default;
    LevelEndFlag(const LevelEndFlag& other) = default;
    LevelEndFlag& operator=(const LevelEndFlag& other) {
        if (this != &other) *this = other.value_;
        return *this;
    }
    LevelEndFlag& operator=(bool value);
    operator bool() const { return value_; }  // NOLINT(google-explicit-constructor): reads as the bool it is

private:
    bool value_ = false;
};
