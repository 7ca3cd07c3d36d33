#pragma once

#include "engine/Log.h"

// The log of one fuzz input: not echoed, and emptied before and after it, so that an input's lines
// are not freed by the next one (libFuzzer leak-checks every input that frees less than it takes).
class QuietLog {
public:
    QuietLog() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    ~QuietLog() { engine::Log::Clear(); }
};
