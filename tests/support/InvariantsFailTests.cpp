#include <gtest/gtest.h>

#include "engine/Invariant.h"
#include "tests/support/ExpectBrokenInvariants.h"

// In the test binary a broken invariant fails the test that broke it.
namespace {
void FailTheTest(std::string_view message) { ADD_FAILURE() << message; }

const bool installed = [] {
    engine::Invariant::SetHandler(FailTheTest);
    return true;
}();
}  // namespace

ExpectBrokenInvariants::~ExpectBrokenInvariants() { engine::Invariant::SetHandler(FailTheTest); }
