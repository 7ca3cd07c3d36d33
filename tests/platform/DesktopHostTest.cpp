/*
 * Checks what the desktop host returns, writes and records when something is asked of it. Each
 * test builds its own host on an event file in a scratch folder; events are read back from there
 * as text, while refusals show in the return value, the engine log or the host's list of calls.
 * The clock is frozen before a test starts, so the time in the event lines is known beforehand.
 */
#include "platform/DesktopHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "platform/AnalyticsFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDirectory.h"

namespace {

class DesktopHostTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Clock::Set(*engine::Clock::Make({2026, 3, 1, 9, 30, 0, 0}));
    }
    void TearDown() override {
        // The clock is set through static calls, so the frozen time would otherwise reach tests
        // that run later in the same process.
        engine::Clock::UseSystem();
        EngineFixture::TearDown();
    }
    std::string Read(const std::string& name) const {
        std::ostringstream text;
        text << std::ifstream(folder_ / name).rdbuf();
        return text.str();
    }
    ScratchDirectory folder_{"host"};
};

TEST_F(DesktopHostTest, AnalyticsEventsAreAppendedAsJsonLines) {
    DesktopHost host((folder_ / "analytics.jsonl").string());
    EXPECT_TRUE(host.Call({"flurryAnalytics", {"LevelPass|Level|20|highScore|12500|left|4"}}));
    // Fields after the event name pair up as key and value; the single one here has no partner, so
    // the parameters come out empty.
    EXPECT_TRUE(host.Call({"flurryAnalytics", {"Odd \"name\"|Method"}}));
    EXPECT_EQ(Read("analytics.jsonl"),
              "{\"time\":\"2026-03-01 09:30:00\",\"event\":\"LevelPass\",\"parameters\":{\"Level\":\"20\","
              "\"highScore\":\"12500\",\"left\":\"4\"}}\n"
              "{\"time\":\"2026-03-01 09:30:00\",\"event\":\"Odd \\\"name\\\"\",\"parameters\":{}}\n");
}

TEST_F(DesktopHostTest, WhatTheDesktopLacksIsLoggedAndFails) {
    DesktopHost host((folder_ / "analytics.jsonl").string());
    for (const char* method : {"sendNotification", "showBanner", "GetJar", "SponsorPay", "loadRewardVideo"}) {
        EXPECT_FALSE(host.Call({method, {}})) << method;
        EXPECT_TRUE(engine::Log::Contains(std::string("Host: ") + method + " is not available on the desktop"));
    }
    // A refused call is recorded too: five methods, five entries.
    EXPECT_EQ(host.calls().size(), 5u);
}

TEST_F(DesktopHostTest, OnlyPlainWebLinksAreOpened) {
    DesktopHost host((folder_ / "analytics.jsonl").string());
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "http://x y", "--help", ""})
        EXPECT_FALSE(host.OpenLink(link)) << link;
    EXPECT_EQ(host.calls().size(), 5u);
    EXPECT_EQ(host.calls().front().Line(), "OpenURL|file:///etc/passwd");
}

}  // namespace
