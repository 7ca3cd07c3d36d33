#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

// A list of names fixed once read (an Animation's clips, an Animator's states) and shared by
// every copy of a template, so that copying a piece allocates nothing for them.
class ClipNames {
public:
    using Clips = std::vector<std::shared_ptr<const AnimationClip>>;

    ClipNames() = default;
    ClipNames(std::initializer_list<std::string> names);
    explicit ClipNames(std::vector<std::string> names);

    std::vector<std::string>::const_iterator begin() const { return list().begin(); }
    std::vector<std::string>::const_iterator end() const { return list().end(); }
    size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    // The same list, not a new one: a list is replaced whole, so this tells whether it changed.
    bool SameList(const ClipNames& other) const { return names_ == other.names_; }

    // The clips of the names, one each and in order, as kept for the loading generation given
    // (AnimationClip::LoadGeneration); nullptr when none were kept for it. Every copy of the list
    // shares them, so that each new piece need not look its clips up by name.
    const Clips* LoadedClips(uint64_t generation) const;
    void KeepLoadedClips(uint64_t generation, Clips clips) const;

private:
    struct List {
        std::vector<std::string> names;
        mutable uint64_t generation = 0;  // of the clips kept, 0 when none are
        mutable Clips clips;
    };
    const std::vector<std::string>& list() const;

    std::shared_ptr<const List> names_;
};

}  // namespace engine
