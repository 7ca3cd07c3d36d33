#pragma once

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ResetEngine.h"
#include "engine/Time.h"
#include "engine/World.h"

// A fresh engine for each test, stepped at the headless frame time. The reset runs in the
// constructor, so that a test fixture's own members are made on the fresh engine, and again at
// TearDown, while they still live.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine::ResetEngine();
        engine::Log::SetEcho(false);
    }
    void TearDown() override { engine::ResetEngine(); }
    static void Step(int frames = 1, const engine::World::FrameHooks& hooks = {}) {
        for (int i = 0; i < frames; ++i) engine::World::Current().RunFrame(1.0f / 60.0f, hooks);
    }
};
