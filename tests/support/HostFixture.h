#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"
#include "platform/HostActivity.h"
#include "platform/ScriptedHost.h"
#include "tests/support/EngineFixture.h"

// A fresh world, settings in memory and a scripted host that records what the game called.
class HostFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        auto scripted = std::make_unique<ScriptedHost>();
        host = scripted.get();
        HostActivity::Use(std::move(scripted));
    }
    void TearDown() override {
        HostActivity::Use(nullptr);
        engine::PrefsStore::DeleteAll();
        EngineFixture::TearDown();
    }
    // The calls as the `host` dump lists them.
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        for (const HostCall& call : host->calls()) lines.push_back(call.Line());
        return lines;
    }
    ScriptedHost* host = nullptr;
};
