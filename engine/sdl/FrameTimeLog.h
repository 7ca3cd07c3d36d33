#pragma once

#include <string>
#include <vector>

namespace engine {

// CPU time of each frame, of the main thread and of the whole process, written as a table
// ("frame thread_ms process_ms" a line) when the log ends. The window keeps one when the
// environment variable GEMFALL_FRAME_TIMES names a file.
class FrameTimeLog {
public:
    explicit FrameTimeLog(std::string path);
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    // Closes the frame that began when the last one ended.
    void EndFrame();

private:
    struct Frame {
        double threadMs = 0;
        double processMs = 0;
    };
    std::string path_;
    std::vector<Frame> frames_;
    double lastThread_ = 0;
    double lastProcess_ = 0;
};

}  // namespace engine
