#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationState;

// A list of names fixed once read (an Animation's clips, an Animator's states) and shared by
// every copy of a template, so that copying a piece allocates nothing for them.
class ClipNames {
public:
    using States = std::vector<AnimationState>;

    ClipNames() = default;
    ClipNames(std::initializer_list<std::string> names);
    explicit ClipNames(std::vector<std::string> names);

    std::vector<std::string>::const_iterator begin() const { return list().begin(); }
    std::vector<std::string>::const_iterator end() const { return list().end(); }
    size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    // The same list, not a new one: a list is replaced whole, so this tells whether it changed.
    bool SameList(const ClipNames& other) const { return names_ == other.names_; }

    // A state of each name's clip, one each and in order, as a new Animation makes them, kept for
    // the loading generation given (AnimationClip::LoadGeneration); nullptr when none were kept
    // for it. Every copy of the list shares them, so that each new piece copies its states instead
    // of looking its clips up by name and making each state.
    const States* LoadedStates(uint64_t generation) const;
    void KeepLoadedStates(uint64_t generation, States states) const;

private:
    struct List {
        std::vector<std::string> names;
        mutable uint64_t generation = 0;  // of the states kept, 0 when none are
        mutable States states;
    };
    const std::vector<std::string>& list() const;

    std::shared_ptr<const List> names_;
};

}  // namespace engine
