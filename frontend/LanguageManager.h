#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {
class TextMesh;
}

// The game's localised texts and the fonts of the language groups. Every screen reads the text
// fields when it fills its text meshes; RefreshTexts replaces them by the texts of the chosen
// language's file. The component lives on the object "LanguageManager", kept across scenes.
class LanguageManager : public engine::Component {
    GEMFALL_COMPONENT(LanguageManager)
public:
    // Reads the saved language ("_en" without one), names and keeps the object, loads the texts.
    void SetUp() override;

    // The font of the chosen language: fallBackFont for a suffix found in badLanguages, koreanFont
    // for one in badLanguages2, ludFont for "_alien", else regularFont.
    const std::string& ChosenFont() const;
    // Gives a text mesh a font and that font's material.
    static void GiveFont(engine::TextMesh& mesh, const std::string& font);
    // The font rule on a text a screen fills: the chosen language's font where it is not the regular
    // one; where it is, the text keeps the scene's own cut. Nothing without the "LanguageManager".
    static void GiveChosenFont(engine::TextMesh& mesh);

    // Font names of assets/fonts.xml: the fallback face list covers Arabic, Cyrillic, Greek and CJK.
    std::string regularFont = "DejaVuSans";
    std::string fallBackFont = "Fallback";
    std::string ludFont = "Alien";
    std::string koreanFont = "Korean";

    // Loads "xmls/inGameText/Language" + chosenLanguage. Texts are taken by element position;
    // false (and a log line) for a missing or broken file or one with fewer than 40 texts.
    [[nodiscard]] static bool RefreshTexts();
    // The text field that the element at this position fills; none for position 90 and past the last.
    static std::string* LoadedText(size_t position);
    static constexpr size_t kLoadedPositions = 96;

    static constexpr std::string_view kLanguageFilePrefix = "xmls/inGameText/Language";

    // The characters of s in reverse order.
    static std::string ReverseString(std::string_view s);
    // Wraps a text into rows of fewer than rowLimit characters; every character is a word in
    // Japanese and Chinese.
    static std::string SplitTextIntoRows(std::string_view originalText, int rowLimit);
    static std::string SplitInHalf(std::string toSplit) { return toSplit; }

    inline static std::string chosenLanguage = "_en";
    // Suffixes written one after the other; a language uses the font of the list it occurs in.
    inline static std::string badLanguages = "_srb_rus_zh_jp_gre_ar_pol_tur";
    inline static std::string badLanguages2 = "_kor";
    // The chosen language's suffix is in `list` (badLanguages, badLanguages2).
    static bool ChosenIn(const std::string& list) { return list.find(chosenLanguage) != std::string::npos; }

    inline static std::string fullHpText = "max";
    inline static std::string moreAppsText = "More Apps";
    inline static std::string commingSoonText = "Comming soon";
    inline static std::string notCakeText = "This is not the sweet your looking for!";
    inline static std::string myCakeText = "My Sweet! Go Away!";
    inline static std::string cherryCakeText = "Mmmm Sweets!";
    inline static std::string passText = "Pass the tutorial";
    inline static std::string clearText = "Clear All Jelly";
    inline static std::string collectText = "Collect Candies";
    inline static std::string scoreText = "Score";
    inline static std::string saveText = "Save";
    inline static std::string inSecondsText = "In # seconds";
    inline static std::string inMovesText = "In # moves";
    inline static std::string pointsInSecondsText = "# points in $ seconds";
    inline static std::string pointsInMovesText = "# points in $ moves";
    inline static std::string aliensSecondsText = "# aliens in $ seconds";
    inline static std::string aliensMovesText = "# aliens in $ moves";
    inline static std::string levelPassedText = "Level Passed";
    inline static std::string levelFailedText = "Mishion Failed";
    inline static std::string menuText = "Menu";
    inline static std::string restartText = "Restart";
    inline static std::string nextText = "Next";
    inline static std::string skipText = "Skip";
    inline static std::string highScoreText = "HighScore";
    inline static std::string outOfLivesText = "Out Of Lives";
    inline static std::string nextLifeText = "Next Life In";
    inline static std::string pausedText = "Paused";
    inline static std::string tutorialText = "Tutorial";
    inline static std::string swipeLRText = "Swipe 2 candies Left-Right to match 3 of same color and earn points";
    inline static std::string swipe4Text = "Swipe these candy to match 4 of same color and create a special candy.";
    inline static std::string swipeLText = "Swipe these candy to match to create L or T shape and get a special candy";
    inline static std::string swipe5Text = "Swipe these candy to match 5 of same color and create a special candy.";
    inline static std::string combine2Text = "Combine 2 special candies to create a special effect.";
    inline static std::string destroyJText = "Destroy candies to destroy jellys that are underneath them!";
    inline static std::string swipeUDText = "Swipe 2 candies Up-Down to match 3 of same color and earn points.";
    inline static std::string matchSameCText = "Now match it with others of same color and see what happens.";
    inline static std::string matchSpecialText =
        "Now swipe special candy with another and destroy all of the same color.";
    inline static std::string GJKeepText = "Great Job! Keep playing and earn more points!";
    inline static std::string GJComText =
        "Great Job! Combination of different specials gives a different effect, try to find ultimate one!";
    inline static std::string GJJellyText = "Great Job! Keep playing and destroy all of them to finish the level!";
    inline static std::string ScoreInlineText = "Score";
    inline static std::string buyText = "Unlock Now";
    inline static std::string restoreText = "Restore Purchases!";
    inline static std::string removeAdsText = "Remove Ads!";
    inline static std::string rocketTimeText = "Destroy # Rockets in $ seconds";
    inline static std::string rocketTurnsText = "Destroy # Rockets in $ moves";
    inline static std::string lockedPlanetText = "This Planet is locked collect more stars and return later";
    inline static std::string moreStarsText =
        "You can play this levels of this world again with new goal and get more stars!";
    inline static std::string doYouLikeText = "Do You Like This App?Rate Yes No";
    inline static std::string yesText = "Yes";
    inline static std::string noText = "No";
    inline static std::string rateText = "Rate";
    inline static std::string endGameText = "End Game";
    inline static std::string playOnText = "Play On!";
    inline static std::string continueText = "Continue!";
    inline static std::string outOfMovesText = "Out Of Moves!";
    inline static std::string outOfTimeText = "Out Of Time!";
    inline static std::string outOfBombText = "Out Of Bomb!";
    inline static std::string continueLongMovesText = "You Die! To Continues Buy 5 Moves!";
    inline static std::string continueLongTimeText = "You Die! To Continue Buy 15 Time seconds!";
    inline static std::string continueLongBombText = "There was a Bomb! And it... kaBOOOM, now no good! Shield Now!";
    inline static std::string dailyRewardText = "Daily Reward!";
    inline static std::string collectDailyText = "Collect";
    inline static std::string collectedDailyText = "Collected";
    inline static std::string dayText = "Day #";
    inline static std::string fullLifeNotText = "You have maximum lifes!";
    inline static std::string killPowerText = "Click on one of Sweets to remove them!";
    inline static std::string getLifeText = "Get Life!";
    inline static std::string notHvalaText = "No, Tnx!";
    inline static std::string freeCoinsText = "Free Coins";
    inline static std::string collectStuffText = "Collect Special candies to pass this level";
    inline static std::string facebookLoginText = "Login";
    inline static std::string facebookText = "Login to facebook to save Your progres in game!";
    inline static std::string progresText = "Do you want to keep your current progres or synchronize with server?";
    inline static std::string severText = "Server";
    inline static std::string flocalText = "Local";
    inline static std::string fortumoText = "Pay By Mobile";
    inline static std::string buyCoinsText = "Buy Coins";
    inline static std::string stopRocketText = "Stop the rocket before it reaches the border!";
    inline static std::string facebookLogOut = "Log Out";
    inline static std::string watchVideoText = "Watch Video";
    inline static std::string continueLongRocketText = "The rocket has exploded! Still you can continue playing!!";
    inline static std::string watchVideoLongText = "Watch Advertisement Video to earn one life!";
    inline static std::string balanceDieText = "Waaa!";
    inline static std::string balanceDieLongText = "You scale is out of balance!";
    inline static std::string balanceTutorialText = "Balance scale as you collect sweets!";
    inline static std::string balanceText = "Clear and Balance sweets!";
    inline static std::string digText = "Dig";
    inline static std::string digTurnsText = "# levels in $ turns";
    inline static std::string digTimeText = "# levels in $ seconds";
    inline static std::string digTutText =
        "Remove the rocks underneath to get as low as you can until you complete the requested mission!";
    // Later texts, which older language files may lack: the Play buttons, a planet's name and why a
    // board without a move ended the level.
    inline static std::string playText = "Play";
    inline static std::string worldText = "World #";
    inline static std::string noMovesLongText = "No move is left on the board!";
    // The level panel's label before the level's number.
    inline static std::string levelText = "Level";
    // Never loaded from a language file.
    inline static std::string loopText = "You got stuck in infinite loop!";
    inline static std::string andText = "&";
};
