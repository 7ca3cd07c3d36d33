#include "frontend/LanguageManager.h"

#include <pugixml.hpp>

#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "frontend/RightToLeftText.h"

namespace {

using LM = LanguageManager;

constexpr size_t kRequiredTexts = 40;
// The field of each element position of a language file; position 90 is never read.
constexpr std::array<std::string*, LanguageManager::kLoadedPositions> kTextsByPosition = {
    &LM::fullHpText,          &LM::moreAppsText,          &LM::commingSoonText,      &LM::notCakeText,
    &LM::myCakeText,          &LM::cherryCakeText,        &LM::passText,             &LM::clearText,
    &LM::collectText,         &LM::scoreText,             &LM::saveText,             &LM::inSecondsText,
    &LM::inMovesText,         &LM::pointsInSecondsText,   &LM::pointsInMovesText,    &LM::aliensSecondsText,
    &LM::aliensMovesText,     &LM::levelPassedText,       &LM::levelFailedText,      &LM::menuText,
    &LM::restartText,         &LM::nextText,              &LM::skipText,             &LM::highScoreText,
    &LM::outOfLivesText,      &LM::nextLifeText,          &LM::pausedText,           &LM::tutorialText,
    &LM::swipeLRText,         &LM::swipe4Text,            &LM::swipeLText,           &LM::swipe5Text,
    &LM::combine2Text,        &LM::destroyJText,          &LM::swipeUDText,          &LM::matchSameCText,
    &LM::matchSpecialText,    &LM::GJKeepText,            &LM::GJComText,            &LM::GJJellyText,
    &LM::ScoreInlineText,     &LM::buyText,               &LM::restoreText,          &LM::removeAdsText,
    &LM::rocketTimeText,      &LM::rocketTurnsText,       &LM::lockedPlanetText,     &LM::moreStarsText,
    &LM::doYouLikeText,       &LM::yesText,               &LM::noText,               &LM::rateText,
    &LM::endGameText,         &LM::playOnText,            &LM::continueText,         &LM::outOfMovesText,
    &LM::outOfTimeText,       &LM::outOfBombText,         &LM::continueLongMovesText, &LM::continueLongTimeText,
    &LM::continueLongBombText, &LM::dailyRewardText,      &LM::collectDailyText,     &LM::collectedDailyText,
    &LM::dayText,             &LM::fullLifeNotText,       &LM::killPowerText,        &LM::getLifeText,
    &LM::notHvalaText,        &LM::freeCoinsText,         &LM::collectStuffText,     &LM::facebookLoginText,
    &LM::facebookText,        &LM::progresText,           &LM::severText,            &LM::flocalText,
    &LM::fortumoText,         &LM::buyCoinsText,          &LM::stopRocketText,       &LM::facebookLogOut,
    &LM::watchVideoText,      &LM::continueLongRocketText, &LM::watchVideoLongText,  &LM::balanceDieText,
    &LM::balanceDieLongText,  &LM::balanceTutorialText,   &LM::balanceText,          &LM::digText,
    &LM::digTurnsText,        &LM::digTimeText,           nullptr,                   &LM::digTutText,
};

// The text of all of an element's descendants, joined; the walk is not recursive.
class TextCollector : public pugi::xml_tree_walker {
public:
    std::string text;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        return true;
    }
};

std::string TextOf(pugi::xml_node element) {
    TextCollector collector;
    element.traverse(collector);
    return std::move(collector.text);
}

constexpr std::string_view kLanguageKey = "choosenLanguage";

}  // namespace

GEMFALL_REGISTER_COMPONENT(LanguageManager);

void LanguageManager::SetUp() {
    chosenLanguage = engine::PrefsStore::HasKey(kLanguageKey) ? engine::PrefsStore::GetString(kLanguageKey) : "_en";
    gameObject().SetName("LanguageManager");
    engine::KeepAcrossScenes(&gameObject());
    // A failed refresh has logged why; the texts keep the values they had.
    static_cast<void>(RefreshTexts());
}

const std::vector<LanguageFonts::Face>& LanguageManager::ChosenFont() const {
    if (badLanguages.find(chosenLanguage) != std::string::npos) return fallBackFont;
    if (badLanguages2.find(chosenLanguage) != std::string::npos) return koreanFont;
    if (chosenLanguage == "_alien") return ludFont;
    return regularFont;
}

std::string* LanguageManager::LoadedText(size_t position) {
    return position < kTextsByPosition.size() ? kTextsByPosition[position] : nullptr;
}

bool LanguageManager::RefreshTexts() {
    const std::string path = std::string(kLanguageFilePrefix) + chosenLanguage;
    const std::optional<std::string> content = engine::Resources::LoadText(path);
    if (!content) {
        engine::Log::Write("Language file missing: ", path);
        return false;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(content->data(), content->size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        engine::Log::Write("Language file ", path, " does not parse: ", parsed.description(), " at offset ",
                           parsed.offset);
        return false;
    }

    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child : document.document_element().children())
        if (child.type() == pugi::node_element) elements.push_back(child);

    std::vector<std::string*> loaded;
    for (size_t position = 0; position < kLoadedPositions; ++position) {
        std::string* field = LoadedText(position);
        if (!field) continue;
        if (position >= elements.size()) {
            if (position < kRequiredTexts) {
                engine::Log::Write("Language file ", path, " has only ", elements.size(), " texts, needs ",
                                   kRequiredTexts);
                return false;
            }
            break;
        }
        *field = TextOf(elements[position]);
        loaded.push_back(field);
    }

    if (chosenLanguage == "_ar")
        for (std::string* field : loaded) *field = RightToLeftText::Shape(*field);
    return true;
}
