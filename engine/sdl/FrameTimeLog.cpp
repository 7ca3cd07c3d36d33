/*
 * Takes each frame's cost as the difference between successive readings of the thread and process
 * CPU clocks, keeps the results in memory and writes the file only in the destructor. The thread
 * clock is that of the caller, so EndFrame belongs on the thread that built the log.
 */
#include "engine/sdl/FrameTimeLog.h"

#include <ctime>
#include <fstream>

#include "engine/Log.h"

namespace engine {

namespace {
double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}
}  // namespace

FrameTimeLog::FrameTimeLog(std::string path)
    : path_(std::move(path)),
      lastThread_(CpuMs(CLOCK_THREAD_CPUTIME_ID)),
      lastProcess_(CpuMs(CLOCK_PROCESS_CPUTIME_ID)) {
    // Room for 65536 frames, so that the list doesn't reallocate during the measuring before then.
    frames_.reserve(1 << 16);
}

FrameTimeLog::~FrameTimeLog() {
    std::ofstream out(path_);
    if (!out) {
        Log::Write("Frame times not written: cannot open ", path_);
        return;
    }
    out << "frame thread_ms process_ms\n";
    for (size_t i = 0; i < frames_.size(); ++i)
        out << i << ' ' << frames_[i].threadMs << ' ' << frames_[i].processMs << '\n';
}

void FrameTimeLog::EndFrame() {
    const double thread = CpuMs(CLOCK_THREAD_CPUTIME_ID), process = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    frames_.push_back({thread - lastThread_, process - lastProcess_});
    lastThread_ = thread;
    lastProcess_ = process;
}

}  // namespace engine
