#include "engine/ClipNames.h"

namespace engine {

ClipNames::ClipNames(std::initializer_list<std::string> names) : ClipNames(std::vector<std::string>(names)) {}

ClipNames::ClipNames(std::vector<std::string> names)
    : names_(std::make_shared<const std::vector<std::string>>(std::move(names))) {}

const std::vector<std::string>& ClipNames::list() const {
    static const std::vector<std::string> none;
    return names_ ? *names_ : none;
}

}  // namespace engine
