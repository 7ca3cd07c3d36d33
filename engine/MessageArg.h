#pragma once

#include <string>
#include <variant>

#include "engine/Ref.h"

namespace engine {

class GameObject;

// The optional argument of a message, a delayed call or an animation event.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

}  // namespace engine
