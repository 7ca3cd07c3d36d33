/*
 * Joins a method and its arguments with bars: "startAction" with the text "Exit" gives
 * "startAction|Exit"; without arguments the name stands alone.
 */
#include "platform/HostCall.h"

std::string HostCall::Line() const {
    std::string line = method;
    for (const Argument& argument : arguments) {
        line += '|';
        if (const auto* text = std::get_if<std::string>(&argument))
            line += *text;
        else
            line += std::to_string(std::get<int>(argument));
    }
    return line;
}
