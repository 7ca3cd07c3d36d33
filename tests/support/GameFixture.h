#pragma once

#include "level/GameRunState.h"
#include "tests/support/EngineFixture.h"

// A fresh world and a fresh run of the game for each test: the engine's reset and the game's.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameRunState::Reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        GameRunState::Reset();
    }
};
