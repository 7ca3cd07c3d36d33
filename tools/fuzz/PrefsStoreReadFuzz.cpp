// The saved-settings file read through reads that come short, are interrupted or fail part-way.
// The first byte holds the number of planned reads (low four bits) and whether a fallback with the
// same text lies beside the file (high bit); each planned read is a byte: 0 fails, 1 is
// interrupted, n reads at most n - 1 bytes. Later reads are whole. The rest is the file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PrefsStore.h"
#include "engine/WholeFile.h"
#include "tools/fuzz/QuietLog.h"
#include "tools/fuzz/ScratchFolder.h"

namespace {
std::string Bytes(const std::string& path) {
    std::string why;
    return engine::ReadWholeFile(path, 1u << 20, engine::SystemRead, why).value_or("<unreadable: " + why + ">");
}

void Expect(bool holds) {
    if (!holds) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder("prefs-read");
    const QuietLog quietLog;
    folder.Empty();
    if (size == 0) return 0;
    const size_t planned = std::min<size_t>(data[0] & 0x0f, size - 1);
    const bool withFallback = (data[0] & 0x80) != 0;
    const uint8_t* plan = data + 1;
    const std::string_view text(reinterpret_cast<const char*>(plan + planned), size - 1 - planned);

    // What the text holds, read as the system reads it.
    engine::PrefsStore::Open(folder.Write("plain/prefs.txt", text));
    const std::string expected = engine::PrefsStore::Dump();

    const std::string path = folder.Write("planned/prefs.txt", text);
    const std::string fallback = engine::PrefsStore::FallbackPath(path);
    if (withFallback) folder.Write("planned/prefs.txt.fallback", text);
    struct stat status {};
    ::stat(path.c_str(), &status);
    const ino_t fileNumber = status.st_ino;
    size_t next = 0;
    bool fileFailed = false;
    bool fallbackFailed = false;
    engine::PrefsStore::Open(path, [&](int file, char* buffer, size_t wanted) -> ssize_t {
        if (next == planned) return ::read(file, buffer, wanted);
        const uint8_t step = plan[next++];
        if (step == 1) {
            errno = EINTR;
            return -1;
        }
        if (step == 0) {
            struct stat open {};
            ::fstat(file, &open);
            (open.st_ino == fileNumber ? fileFailed : fallbackFailed) = true;
            errno = EIO;
            return -1;
        }
        return ::read(file, buffer, std::min<size_t>(wanted, step - 1));
    });

    if (!fileFailed) {
        // Short and interrupted reads read the same; a fallback that holds the same is no news.
        Expect(engine::PrefsStore::Path() == path);
        Expect(engine::PrefsStore::Dump() == expected);
        Expect(engine::PrefsStore::Problem().empty());
    } else {
        // A file that fails is never written over, and its settings come from the fallback alone.
        Expect(Bytes(path) == text);
        Expect(engine::PrefsStore::Problem().starts_with("Saved progress cannot be read (Input/output error)"));
        const bool inMemory = withFallback && fallbackFailed;
        Expect(engine::PrefsStore::Path() == (inMemory ? "" : fallback));
        Expect(engine::PrefsStore::Dump() == (withFallback && !fallbackFailed ? expected : ""));
    }
    engine::PrefsStore::Open("");
    return 0;
}
