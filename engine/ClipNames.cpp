/*
 * Keeps a list of names in a shared block, along with the states loaded for it and the generation
 * they belong to.
 */
#include "engine/ClipNames.h"

#include "engine/AnimationState.h"

namespace engine {

ClipNames::ClipNames(std::initializer_list<std::string> names) : ClipNames(std::vector<std::string>(names)) {}

ClipNames::ClipNames(std::vector<std::string> names)
    : names_(std::make_shared<const List>(List{std::move(names), 0, {}})) {}

const std::vector<std::string>& ClipNames::list() const {
    static const std::vector<std::string> none;
    return names_ ? names_->names : none;
}

// Null when there is no list or the states were kept under another generation, so the caller has
// to load them.
const ClipNames::States* ClipNames::LoadedStates(uint64_t generation) const {
    return names_ && names_->generation == generation ? &names_->states : nullptr;
}

void ClipNames::KeepLoadedStates(uint64_t generation, States states) const {
    if (!names_) return;
    names_->states = std::move(states);
    names_->generation = generation;
}

}  // namespace engine
