/*
 * Runs a table of links through a scripted host, a new host for each row, and checks that three
 * things agree: the answer, the log line of a refusal and the recorded call.
 */
#include "platform/HostActivity.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/ScriptedHost.h"
#include "tests/support/EngineFixture.h"

namespace {

using HostActivityTest = EngineFixture;

TEST_F(HostActivityTest, OnlyPlainWebAndMailLinksAreOpened) {
    // A mail link needs one @ with text on both sides and nothing beyond the address: a second @,
    // a query, a space, a line break or a letter such as ä fails it. The web scheme passes in
    // capitals, the mail scheme does not.
    const struct {
        const char* url;
        bool opened;
    } cases[] = {{"https://gemfall.example.org/privacy", true},
                 {"HTTP://example.org", true},
                 {"mailto:privacy@gemfall.example.org", true},
                 {"mailto:first.last+games_1%x-y@mail-9.example.org", true},
                 {"mailto:privacy@example.org?subject=hi", false},
                 {"mailto:a@example.org&cc=b@example.org", false},
                 {"mailto:a@b@example.org", false},
                 {"mailto:example.org", false},
                 {"mailto:@example.org", false},
                 {"mailto:privacy@", false},
                 {"mailto:", false},
                 {"mailto:pri vacy@example.org", false},
                 {"mailto:privacy@example.org\n", false},
                 {"mailto:privacy\t@example.org", false},
                 {"mailto:privacy@exämple.org", false},
                 {"MAILTO:privacy@example.org", false},
                 {"http://x y", false},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"intent://scan", false},
                 {"--help", false},
                 {"", false},
                 {"https:", false}};
    for (const auto& c : cases) {
        // A refusal logged by an earlier row would otherwise still be found when a later row opens
        // its link.
        engine::Log::Clear();
        ScriptedHost host;
        EXPECT_EQ(host.OpenLink(c.url), c.opened) << c.url;
        EXPECT_EQ(engine::Log::Contains("Not opening a link"), !c.opened) << c.url;
        // Ends the test on an empty list, since front() below needs an entry.
        ASSERT_EQ(host.calls().size(), 1u) << c.url;
        EXPECT_EQ(host.calls().front().Line(), std::string("OpenURL|") + c.url);
    }
}

}  // namespace
