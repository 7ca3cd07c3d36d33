#pragma once

#include <string>
#include <variant>
#include <vector>

// One call into the host activity: a method name and its arguments (texts and whole numbers).
struct HostCall {
    using Argument = std::variant<std::string, int>;

    std::string method;
    std::vector<Argument> arguments;

    // "Method|arg|arg", as the `host` dump lists it.
    std::string Line() const;
};
