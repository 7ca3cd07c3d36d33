/*
 * Checks that Check returns its condition, and that a broken rule raises the count, reaches the
 * log and is caught by ExpectBrokenInvariants.
 */
#include "engine/Invariant.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/support/ExpectBrokenInvariants.h"

TEST(Invariant, AHeldRuleSaysNothing) {
    // The count is running and shared, so the tests compare with its earlier value, not with zero.
    const int before = engine::Invariant::BrokenCount();
    EXPECT_TRUE(engine::Check(true, "never seen"));
    EXPECT_EQ(engine::Invariant::BrokenCount(), before);
}

TEST(Invariant, ABrokenRuleIsLoggedWithWhereItBrokeAndReachesTheHandler) {
    engine::Log::SetEcho(false);
    const int before = engine::Invariant::BrokenCount();
    {
        // Scoped so that the expectation ends before the count and log are read.
        ExpectBrokenInvariants expected;
        EXPECT_FALSE(engine::Check(false, "cell (9, 2) outside the board"));
        ASSERT_EQ(expected.messages().size(), 1u);
        EXPECT_NE(expected.messages()[0].find("invariant broken: cell (9, 2) outside the board"), std::string::npos);
        EXPECT_NE(expected.messages()[0].find("InvariantTest.cpp:"), std::string::npos);
    }
    engine::Log::SetEcho(true);
    EXPECT_EQ(engine::Invariant::BrokenCount(), before + 1);
    EXPECT_TRUE(engine::Log::Contains("invariant broken: cell (9, 2) outside the board"));
}
