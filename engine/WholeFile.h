#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Reads up to `size` bytes of an open file into `buffer`, as read(2) does: the count read (fewer
// than asked is no end), 0 at the end of the file, or -1 with errno set.
using ReadSome = std::function<ssize_t(int file, char* buffer, size_t size)>;

// read(2) itself.
ssize_t SystemRead(int file, char* buffer, size_t size);

// The bytes of the regular file at `path`, read to its end through `readSome` (an interrupted read
// is tried again); nothing, with why in words, when it is not a file, holds more than `mostBytes`
// or a read fails. A pipe in its place is told, not waited on.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t mostBytes, const ReadSome& readSome,
                                         std::string& why);

}  // namespace engine
