#pragma once

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

// A fresh world for each test, stepped at the headless frame time.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Current().Reset();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::World::Current().Reset();
        engine::Log::SetEcho(true);
    }
    static void Step(int frames = 1, const engine::World::FrameHooks& hooks = {}) {
        for (int i = 0; i < frames; ++i) engine::World::Current().RunFrame(1.0f / 60.0f, hooks);
    }
};
