/*
 * Loads one regular file into a string under a byte limit, or gives back nothing and the reason in
 * words. ReadWholeFile owns the descriptor and ReadOpenFile checks and reads it in between. The
 * bytes come through a function passed in by the caller, for which SystemRead is the real system
 * call.
 */
#include "engine/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {
// Zero covers a reader that reports failure without setting errno.
std::string ErrorText(int error) { return error != 0 ? std::strerror(error) : "it cannot be read"; }

std::optional<std::string> ReadOpenFile(int file, std::uintmax_t mostBytes, const ReadSome& readSome,
                                        std::string& why) {
    struct stat status {};
    if (::fstat(file, &status) != 0) {
        why = ErrorText(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "it is not a file";
        return std::nullopt;
    }
    // Reads of a file wait for its bytes.
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
    const std::string tooLarge = "it holds more than " + std::to_string(mostBytes) + " bytes";
    // Checked before the reserve below, so an oversized file is refused without allocating for it.
    if (static_cast<std::uintmax_t>(status.st_size) > mostBytes) {
        why = tooLarge;
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<size_t>(status.st_size));
    std::array<char, 16384> chunk;
    for (;;) {
        // One byte past the most tells a file that grew, or whose size the system does not know.
        const std::uintmax_t left = mostBytes - text.size();
        // With a limit of 10 and 10 bytes read, left is 0 and one byte is asked for: getting none
        // accepts the file, getting one makes 11 and refuses it.
        const size_t wanted = left < chunk.size() ? static_cast<size_t>(left) + 1 : chunk.size();
        errno = 0;
        const ssize_t got = readSome(file, chunk.data(), wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = ErrorText(errno);
            return std::nullopt;
        }
        if (got == 0) return text;
        text.append(chunk.data(), static_cast<size_t>(got));
        if (text.size() > mostBytes) {
            why = tooLarge;
            return std::nullopt;
        }
    }
}
}  // namespace

ssize_t SystemRead(int file, char* buffer, size_t size) { return ::read(file, buffer, size); }

std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t mostBytes, const ReadSome& readSome,
                                         std::string& why) {
    // Without O_NONBLOCK, opening a pipe that has no writer would block here, before fstat could
    // tell what it is.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        why = ErrorText(errno);
        return std::nullopt;
    }
    std::optional<std::string> text = ReadOpenFile(file, mostBytes, readSome, why);
    ::close(file);
    return text;
}

}  // namespace engine
