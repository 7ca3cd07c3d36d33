#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/HostActivity.h"
#include "platform/ScriptedHost.h"
#include "tests/support/GameFixture.h"

// A fixture with a scripted host that records what the game called.
template <class Base>
class WithScriptedHost : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        UseFreshHost();
    }
    void TearDown() override {
        HostActivity::Use(nullptr);
        Base::TearDown();
    }
    // A new host, so that the calls made so far are not counted.
    void UseFreshHost() {
        auto scripted = std::make_unique<ScriptedHost>();
        host = scripted.get();
        HostActivity::Use(std::move(scripted));
    }
    // The calls as the `host` dump lists them.
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        for (const HostCall& call : host->calls()) lines.push_back(call.Line());
        return lines;
    }
    ScriptedHost* host = nullptr;
};

// A fresh world and run, settings in memory and a scripted host.
using HostFixture = WithScriptedHost<GameFixture>;
