/*
 * Checks the text that passes between the game and its server without sending anything: addresses
 * are built from the saved host, replies are parsed from strings, and the pending progress is
 * read, merged and trimmed. The fixture empties the settings store around each test, because the
 * address builder takes its host from the "serverHost" key there. The progress tests parse a text
 * into an object, change it and compare the text it writes back, so reading and writing are
 * checked together.
 */
#include <gtest/gtest.h>

#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "services/GameServerAddress.h"
#include "services/ProgressString.h"
#include "services/ServerReply.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::PrefsStore;

class ServerProtocolTest : public EngineFixture {
protected:
    // The base fixture comes up first, and the store is emptied after it is opened, so a host
    // saved by an earlier test cannot reach this one.
    void SetUp() override {
        EngineFixture::SetUp();
        PrefsStore::Open("");
        PrefsStore::DeleteAll();
    }
    void TearDown() override {
        PrefsStore::DeleteAll();
        EngineFixture::TearDown();
    }
};

TEST_F(ServerProtocolTest, TheBaseIsTheSavedHostAndTheFolder) {
    // A slash at the end of the host is not doubled before the folder. A host with another scheme
    // than http or https, or with a query of its own, gives an empty base instead of a broken
    // address.
    const std::pair<const char*, const char*> cases[] = {
        {"https://games.example.org", "https://games.example.org/Vellamor/"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/Vellamor/"},
        {"ftp://games.example.org", ""},
        {"https://x.org/?a=1", ""},
        {"", ""},
    };
    for (const auto& [host, base] : cases) {
        PrefsStore::SetString("serverHost", host);
        EXPECT_EQ(GameServerAddress::Base(), base) << host;
    }
    // With no host saved, the whole address is empty, not a bare relative path, so a caller can
    // tell that there is nowhere to send.
    PrefsStore::DeleteKey("serverHost");
    EXPECT_EQ(GameServerAddress::Of("startInfo.php", {{"fbId", "1"}}), "");
}

TEST_F(ServerProtocolTest, EveryQueryValueIsEscapedInItsOrderAndACacheBusterEnds) {
    PrefsStore::SetString("serverHost", "https://g.org");
    engine::Random::InitState(7);
    const std::string address = GameServerAddress::Of(
        "register.php", {{"fbId", "12"}, {"firstName", "Ann & Bo"}, {"country", "Åland"}, {"birthday", "1990-04-27"}});
    // A space becomes "+", "&" becomes "%26", and "Å" becomes its two UTF-8 bytes in lower-case
    // hex; the hyphens of the date stay.
    const std::string stem = "https://g.org/Vellamor/register.php?fbId=12&firstName=Ann+%26+Bo&country=%c3%85land"
                             "&birthday=1990-04-27&d=";
    ASSERT_EQ(address.substr(0, stem.size()), stem);
    for (int i = 0; i < 2000; ++i) {
        // Without parameters "d" comes directly after "?", so cutting off the fixed part leaves
        // just the number. The 2000 draws probe its range, from 0 up to but not including 555555.
        const std::string tail = GameServerAddress::Of("startInfo.php", {})
                                     .substr(std::string("https://g.org/Vellamor/startInfo.php?d=").size());
        const int buster = std::stoi(tail);
        ASSERT_GE(buster, 0);
        ASSERT_LT(buster, 555555);
    }
    // The last argument, false, leaves the cache buster out; with no parameters either, the
    // address has no "?" at all.
    EXPECT_EQ(GameServerAddress::Of("webPLayer/timeNow.php", {}, false),
              "https://g.org/Vellamor/webPLayer/timeNow.php");
    EXPECT_EQ(GameServerAddress::Of("addInApp.php", {{"money", "1,99"}}, false),
              "https://g.org/Vellamor/addInApp.php?money=1%2c99");
}

// A list of numbers goes as it is; anything else in one refuses the whole address.
TEST_F(ServerProtocolTest, AListOfNumbersGoesUnescapedAndNothingElseDoes) {
    PrefsStore::SetString("serverHost", "https://g.org");
    EXPECT_EQ(GameServerAddress::Of("setScoreAndProgress.php", {{"level", "25;26", true}, {"star", "", true}}, false),
              "https://g.org/Vellamor/setScoreAndProgress.php?level=25;26&star=");
    // Sent as it is, the first text would smuggle a second parameter, coins=5, into the query. The
    // sign, the space, the ready-made escape and the letter are refused too, since a list holds
    // just digits and ";".
    for (const char* text : {"25;26&coins=5", "1 2", "-1", "2%3b3", "x"})
        EXPECT_EQ(GameServerAddress::Of("setScoreAndProgress.php", {{"level", text, true}}, false), "") << text;
}

TEST_F(ServerProtocolTest, RepliesAreReadByPositionAfterThePrefix) {
    const std::string prefix(22, '#');
    // The first 22 characters are skipped by count. Elements are then numbered from 0, so the
    // status is in element 0 and the coins are in element 1; the spaces around 42 do not matter.
    const auto reply = ServerReply::Parse(prefix + "<r><a status=\"YES\"/><b coins=\" 42 \" name=\"x\"/></r>");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok());
    EXPECT_EQ(reply->Number(1, "coins", 0, 100), 42);
    // A number outside the given range is reported as missing, not clamped to 10; text that is no
    // number and an element past the end give the same result.
    EXPECT_EQ(reply->Number(1, "coins", 0, 10), std::nullopt);
    EXPECT_EQ(reply->Number(1, "name", 0, 100), std::nullopt);
    EXPECT_EQ(reply->Number(2, "coins", 0, 100), std::nullopt);
    EXPECT_FALSE(ServerReply::Parse(prefix + "<r><a status=\"yes\"/></r>")->ok());

    // The first text has 18 characters, fewer than the 22 of the prefix. The prefix alone passes
    // that length check but leaves nothing to parse. A repeated attribute is refused because
    // either of its values, 1 or 500000 coins, could otherwise be taken.
    const std::pair<std::string, const char*> bad[] = {
        {"<r><a status=\"Y\"/>", "the reply is shorter than its prefix"},
        {prefix + "<r><a status=", "the reply is not XML"},
        {prefix, "the reply is not XML"},
        {prefix + "<r><a/></r>", "the reply's first element has no status"},
        {prefix + "<r/>", "the reply's first element has no status"},
        {prefix + "<r><a status=\"YES\"/><b coins=\"1\" coins=\"500000\"/></r>",
         "an element of the reply repeats an attribute"},
        {prefix + "<r><a status=\"YES\" status=\"NO\"/></r>", "an element of the reply repeats an attribute"},
    };
    for (const auto& [text, why] : bad) {
        std::string reason;
        EXPECT_FALSE(ServerReply::Parse(text, &reason)) << text;
        EXPECT_EQ(reason, why) << text;
    }
}

TEST_F(ServerProtocolTest, ResultsMergeIntoThePendingProgress) {
    struct Case {
        ProgressString::Entry result;
        const char* after;
    };
    // More stars win even with a lower score: 700 replaces 800 in the first case. A level not yet
    // pending is added at the end, even with no stars and no score.
    const Case cases[] = {
        {{25, 3, 700}, "level=25;26&star=3;0&score=700;0"},  // more stars: both taken, the score too
        {{25, 1, 900}, "level=25;26&star=1;0&score=900;0"},  // a better score alone
        {{25, 1, 500}, "level=25;26&star=1;0&score=800;0"},  // nothing better
        {{27, 0, 0}, "level=25;26;27&star=1;0;0&score=800;0;0"},
    };
    for (const Case& c : cases) {
        ProgressString pending = *ProgressString::Parse("level=25;26&star=1;0&score=800;0");
        pending.Merge(c.result);
        EXPECT_EQ(pending.Text(), c.after);
    }
    // Three empty lists are valid and mean nothing pending; the first merge must not leave a ";"
    // in front of its values.
    ProgressString empty = *ProgressString::Parse("level=&star=&score=");
    empty.Merge({25, 3, 1200});
    EXPECT_EQ(empty.Text(), "level=25&star=3&score=1200");
}

TEST_F(ServerProtocolTest, AConfirmationClearsOnlyWhatItConfirmed) {
    ProgressString pending = *ProgressString::Parse("level=25;26;27&star=3;1;2&score=700;50;10");
    // Level 25 was confirmed exactly as it is pending, so it goes. Level 26 stays because its 50
    // beats the confirmed 40, and level 27 stays because the confirmation does not name it.
    pending.RemoveConfirmed(*ProgressString::Parse("level=25;26&star=3;1&score=700;40"));
    EXPECT_EQ(pending.Text(), "level=26;27&star=1;2&score=50;10");
}

TEST_F(ServerProtocolTest, PendingProgressThatDoesNotReadIsRefused) {
    // The three lists must come in their fixed order, with equal lengths and no empty item.
    // Numbers out of range are refused, including one too large for an int.
    for (const char* text :
         {"", "level=1&star=1", "level=1&star=1&score=1&x=2", "level=1;2&star=1&score=1;1", "level=0&star=1&score=1",
          "level=1&star=4&score=1", "level=1&star=1&score=-5", "level=1;&star=1;&score=1;", "level=a&star=1&score=1",
          "star=1&level=1&score=1", "level=221&star=0&score=0", "level=99999999999&star=0&score=0"})
        EXPECT_FALSE(ProgressString::Parse(text)) << text;
}

}  // namespace
