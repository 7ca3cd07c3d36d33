#pragma once

#include <string_view>

#include "engine/MessageArg.h"

// Messages to the controller of the start screen and the map, on the object "Main Camera".
class MainCamera {
public:
    // Sends the method to every component of the first active "Main Camera"; nothing without one.
    static void Send(std::string_view method, const engine::MessageArg& arg = {});
};
