#include "engine/Log.h"

#include <gtest/gtest.h>

TEST(Log, KeepsLinesForTheSink) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Log::Write("Level ", 3, " loaded");
    EXPECT_TRUE(engine::Log::Contains("Level 3 loaded"));
    engine::Log::SetEcho(true);
}
