#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/HostActivity.h"
#include "platform/ScriptedHost.h"
#include "tests/support/GameFixture.h"

// A fresh world and run, settings in memory and a scripted host that records what the game called.
class HostFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto scripted = std::make_unique<ScriptedHost>();
        host = scripted.get();
        HostActivity::Use(std::move(scripted));
    }
    void TearDown() override {
        HostActivity::Use(nullptr);
        GameFixture::TearDown();
    }
    // The calls as the `host` dump lists them.
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        for (const HostCall& call : host->calls()) lines.push_back(call.Line());
        return lines;
    }
    ScriptedHost* host = nullptr;
};
