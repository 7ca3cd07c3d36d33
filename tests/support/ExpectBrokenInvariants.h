#pragma once

#include <string>
#include <vector>

#include "engine/Invariant.h"

// For a test that breaks an invariant on purpose: collects the messages instead of failing, and
// puts the failing handler back when it goes.
class ExpectBrokenInvariants {
public:
    ExpectBrokenInvariants() {
        engine::Invariant::SetHandler([this](std::string_view message) { messages_.emplace_back(message); });
    }
    ~ExpectBrokenInvariants();
    ExpectBrokenInvariants(const ExpectBrokenInvariants&) = delete;
    ExpectBrokenInvariants& operator=(const ExpectBrokenInvariants&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};
