/*
 * Checks the privacy policy from its XML to the screen, and the frame rate display. The parser is
 * tested alone on a literal document, then the start scene is run with simulated taps to open the
 * panel, follow its links and close it again. Links go through a recorded host, so the tests count
 * requests instead of opening anything. Further cases cover a refused link, an absent or malformed
 * resource and a duplicate loader, and the last test steps frames of fixed length to compare the
 * rate shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/TextMesh.h"
#include "frontend/HUDFPS.h"
#include "tests/frontend/StartSceneFixture.h"

namespace {

using engine::GameObject;

// Account names and body text are appended in document order with nothing between them, which
// gives "AB" directly followed by "text bold". A repeated link replaces the earlier one, so the
// second wins, and strings with other names are ignored.
TEST(PrivacyPolicyRead, GathersTheLinkTheBodyAndTheAddressInDocumentOrder) {
    const auto policy =
        PrivacyPolicyLoader::Read("<p><resources>"
                                  "<string name=\"name_of_account\">A</string>"
                                  "<string name=\"name_of_account\">B</string>"
                                  "<string name=\"privacy_policy_body_text\">text <b>bold</b></string>"
                                  "<string name=\"privacy_policy_link_text\"><a>http://one</a></string>"
                                  "<string name=\"privacy_policy_link_text\"><a>https://two</a></string>"
                                  "<string name=\"email\">me@example.org</string>"
                                  "<string name=\"other\">ignored</string>"
                                  "</resources></p>");
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->body, "ABtext bold");
    EXPECT_EQ(policy->link, "https://two");
    EXPECT_EQ(policy->email, "me@example.org");
    // Two ways to get no result: markup that is never closed, and well-formed markup whose
    // resources element is not inside a p element.
    EXPECT_FALSE(PrivacyPolicyLoader::Read("<p><resources>"));
    EXPECT_FALSE(PrivacyPolicyLoader::Read("<resources><string name=\"email\">x</string></resources>"));
}

class PrivacyPanel : public StartSceneFixture {
protected:
    // Gives null when the panel object is absent, so callers load the scene first.
    static PrivacyPolicyLoader* Loader() {
        GameObject* panel = GameObject::Find("PrivacyPolicyPanel");
        return panel ? panel->GetComponent<PrivacyPolicyLoader>() : nullptr;
    }
    static std::string TextOf(const char* path) { return Named(path)->GetComponent<engine::TextMesh>()->text; }
};

TEST_F(PrivacyPanel, OpensFromItsButtonShowsTheShippedPolicyAndHoldsTheScreenUntilClosed) {
    ASSERT_NE(Load(), nullptr);
    Run("", 80);
    // "Panel" is a different object from "PrivacyPolicyPanel" and is found only while the policy
    // is open, so looking it up serves as the test for open or closed.
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    Run(TapOn("ButtonPrivacyPolicy", Later()), 5);
    ASSERT_NE(GameObject::Find("Panel"), nullptr);
    EXPECT_FALSE(Screen()->clickable);
    EXPECT_EQ(TextOf("PrivacyTitle"), "Privacy Policy");
    std::string body = TextOf("PrivacyBody");
    // Rows keep their trailing space: read the body as one line with single spaces.
    std::replace(body.begin(), body.end(), '\n', ' ');
    // Drops a space that follows another. A row end such as "coins \nto" first becomes two spaces
    // and then one, so a phrase is found wherever the rows happen to break.
    body.erase(std::unique(body.begin(), body.end(), [](char a, char b) { return a == ' ' && b == ' '; }), body.end());
    EXPECT_NE(body.find("sends your progress and coins to the game server"), std::string::npos);
    EXPECT_NE(body.find("prefs.txt"), std::string::npos);
    EXPECT_EQ(TextOf("PrivacyLink"), "https://gemfall.example.org/privacy");

    // Taps on the screen behind do nothing while the panel is open.
    Run(TapOn("ButtonSound", Later()) + TapOn("PrivacyLink", Later(4)) + TapOn("PrivacyEmail", Later(8)), 12);
    // The same tap on ButtonSound turns the sound off once the panel is closed, further down. That
    // shows the tap does hit the button and that it is the open panel that holds it back here.
    EXPECT_TRUE(SoundManager::soundOn);
    EXPECT_EQ(HostCount("OpenURL|https://gemfall.example.org/privacy"), 1);
    EXPECT_EQ(HostCount("OpenURL|mailto:privacy@gemfall.example.org"), 1);
    EXPECT_EQ(LogCount("Not opening a link"), 0);

    Run(TapOn("PrivacyClose", Later()), 5);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    EXPECT_TRUE(Screen()->clickable);
    Run(TapOn("ButtonSound", Later()), 5);
    EXPECT_FALSE(SoundManager::soundOn);
}

TEST_F(PrivacyPanel, ALinkThatIsNoWebAddressIsNotOpened) {
    WriteAsset("privacy_policy.xml", "<p><resources><string name=\"privacy_policy_link_text\"><a>javascript:run()</a>"
                                     "</string></resources></p>");
    ASSERT_NE(Load(), nullptr);
    Run("", 5);
    // Called directly instead of through a tap, so the panel need not be open and only the
    // handling of the link is tested.
    Loader()->GoToSitePrivacyPolicy();
    // Asked for, and refused by the host.
    EXPECT_EQ(HostCount("OpenURL|javascript:run()"), 1);
    EXPECT_EQ(LogCount("Not opening a link"), 1);
}

TEST_F(PrivacyPanel, AMissingOrBrokenResourceIsLoggedAndThePanelKeepsItsTexts) {
    // The empty text stands for a missing file, the other for one that breaks off inside a tag.
    for (const char* text : {"", "<p><resources><string name="}) {
        engine::World::Current().Reset();
        engine::Log::Clear();
        // Emptying the folder removes the file of an earlier pass, and the search path set below
        // leaves this folder as the only place to look. Otherwise the shipped policy could be
        // found and the missing case would not be missing.
        std::filesystem::remove_all(scratch_.path());
        if (*text) WriteAsset("privacy_policy.xml", text);
        engine::Resources::SetSearchPaths({scratch_.path().string()});
        engine::SceneLoader::ForgetTemplates();
        ASSERT_TRUE(engine::SceneLoader::BuildFromText(
            "<scene><object name=\"Main Camera\"><Camera isMain=\"true\"/></object>"
            "<object name=\"PrivacyPolicyPanel\"><PrivacyPolicyLoader privacyPolicyText=\"Body\"/>"
            "<object name=\"Body\"><TextMesh text=\"as built\"/></object></object></scene>",
            "panel-test"));
        Run("", 3);
        EXPECT_GE(LogCount("privacy_policy"), 1) << text;
        EXPECT_EQ(TextOf("Body"), "as built") << text;
    }
}

// A second loader removes itself; the one that lives stays the loader everyone reaches.
TEST_F(PrivacyPanel, ASecondLoaderGoesAndTheInstanceStaysOnTheLiveOne) {
    // The first loader must already be the instance when the copy is built. One frame later the
    // whole "Copy" object is gone, not just its component, and the instance has not moved to it.
    ASSERT_NE(Load(), nullptr);
    Run("", 2);
    PrivacyPolicyLoader* first = Loader();
    ASSERT_EQ(PrivacyPolicyLoader::instance.get(), first);
    engine::SceneLoader::BuildFromText("<scene><object name=\"Copy\"><PrivacyPolicyLoader/></object></scene>", "copy");
    Run("", 1);
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(PrivacyPolicyLoader::instance.get(), first);
}

class FrameRateOverlay : public StartSceneFixture {};

// The colour changes somewhere between 24 and 30 frames a second. With a time scale of 0 the
// frames still run but the rate reads 0.00, so the figure depends on scaled time.
TEST_F(FrameRateOverlay, ShowsTheRateOfEachHalfSecondInItsColour) {
    const struct {
        float frameTime;
        float timeScale;
        const char* shown;
        bool yellow;
    } cases[] = {{1.0f / 60, 1, "60.00 FPS", false},
                 {1.0f / 30, 1, "30.00 FPS", false},
                 {1.0f / 24, 1, "24.00 FPS", true},
                 {1.0f / 60, 0, "0.00 FPS", true}};
    for (const auto& c : cases) {
        engine::World::Current().Reset();
        engine::SceneLoader::BuildFromText(
            "<scene><object name=\"Main Camera\"><Camera isMain=\"true\" orthographicSize=\"8\"/></object>"
            "<object name=\"FPS\"><TextMesh/><HUDFPS/></object></scene>",
            "fps");
        engine::Time::timeScale = c.timeScale;
        // Even the shortest frames add up to 80/60, about 1.33 seconds, so more than one
        // half-second reading is completed before the text is checked.
        for (int i = 0; i < 80; ++i) engine::World::Current().RunFrame(c.frameTime, {});
        auto* text = GameObject::Find("FPS")->GetComponent<engine::TextMesh>();
        EXPECT_EQ(text->text, c.shown) << c.frameTime;
        // Yellow is recognised by strong red with little blue: white fails on its blue and green
        // on its red.
        EXPECT_EQ(text->material().color.b < 0.5f && text->material().color.r > 0.5f, c.yellow) << c.shown;
        EXPECT_EQ(text->fontSize, 64);
        // The time scale is static, so it is put back before the next case or another test runs.
        engine::Time::timeScale = 1;
    }
}

}  // namespace
