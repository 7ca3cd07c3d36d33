#include "engine/ClipNames.h"

namespace engine {

ClipNames::ClipNames(std::initializer_list<std::string> names) : ClipNames(std::vector<std::string>(names)) {}

ClipNames::ClipNames(std::vector<std::string> names)
    : names_(std::make_shared<const List>(List{std::move(names), 0, {}})) {}

const std::vector<std::string>& ClipNames::list() const {
    static const std::vector<std::string> none;
    return names_ ? names_->names : none;
}

const ClipNames::Clips* ClipNames::LoadedClips(uint64_t generation) const {
    return names_ && names_->generation == generation ? &names_->clips : nullptr;
}

void ClipNames::KeepLoadedClips(uint64_t generation, Clips clips) const {
    if (!names_) return;
    names_->clips = std::move(clips);
    names_->generation = generation;
}

}  // namespace engine
