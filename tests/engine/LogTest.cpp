/*
 * Writes one line from mixed text and number parts and finds it joined.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {
class LogSink : public EngineFixture {};
}  // namespace

TEST_F(LogSink, KeepsLinesForTheSink) {
    engine::Log::Write("Level ", 3, " loaded");
    EXPECT_TRUE(engine::Log::Contains("Level 3 loaded"));
}
