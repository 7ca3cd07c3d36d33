#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plain developer log lines: to stderr, and to a sink that tests and the `log` dump read.
class Log {
public:
    static void Line(std::string_view text);

    template <typename... Parts>
    static void Write(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        Line(out.str());
    }

    // Lines written since start (or since Clear), for the `log` dump and tests.
    static const std::vector<std::string>& Lines();
    static void Clear();
    // Every line written since start, Clear or not: a parse that logged nothing leaves it as it was.
    static uint64_t Written();
    static bool Contains(std::string_view fragment);
    // Stops echoing to stderr (tests that provoke errors on purpose).
    static void SetEcho(bool echo);
};

}  // namespace engine
