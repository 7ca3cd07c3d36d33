/*
 * Fills the game's static text fields from the chosen language's XML file, picks the font for that
 * language and wraps texts into rows. SetUp reads the saved language first, because RefreshTexts
 * builds the file path from it and ChosenFont derives the font from it. RefreshTexts pairs the
 * file's elements with fields by position through kTextsByPosition. Texts and language are static,
 * while the font names belong to the component, so GiveChosenFont has to find its object.
 */
#include "frontend/LanguageManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "engine/Utf8.h"
#include "frontend/LineBreakUnits.h"
#include "frontend/RightToLeftText.h"
#include "frontend/XmlTextContent.h"

namespace {

using LM = LanguageManager;

// Positions 0 to 39 must be in the file; later ones may be absent.
constexpr size_t kRequiredTexts = 40;
// A language file is some kilobytes and its longest text a few sentences.
constexpr size_t kMostFileBytes = 1u << 20;
// Limit for one text in bytes, not characters; a longer text is cut rather than refused.
constexpr size_t kMostTextBytes = 2000;
// The field of each element position of a language file; position 90 is never read.
constexpr std::array<std::string*, LanguageManager::kLoadedPositions> kTextsByPosition = {
    &LM::fullHpText,
    &LM::moreAppsText,
    &LM::commingSoonText,
    &LM::notCakeText,
    &LM::myCakeText,
    &LM::cherryCakeText,
    &LM::passText,
    &LM::clearText,
    &LM::collectText,
    &LM::scoreText,
    &LM::saveText,
    &LM::inSecondsText,
    &LM::inMovesText,
    &LM::pointsInSecondsText,
    &LM::pointsInMovesText,
    &LM::aliensSecondsText,
    &LM::aliensMovesText,
    &LM::levelPassedText,
    &LM::levelFailedText,
    &LM::menuText,
    &LM::restartText,
    &LM::nextText,
    &LM::skipText,
    &LM::highScoreText,
    &LM::outOfLivesText,
    &LM::nextLifeText,
    &LM::pausedText,
    &LM::tutorialText,
    &LM::swipeLRText,
    &LM::swipe4Text,
    &LM::swipeLText,
    &LM::swipe5Text,
    &LM::combine2Text,
    &LM::destroyJText,
    &LM::swipeUDText,
    &LM::matchSameCText,
    &LM::matchSpecialText,
    &LM::GJKeepText,
    &LM::GJComText,
    &LM::GJJellyText,
    &LM::ScoreInlineText,
    &LM::buyText,
    &LM::restoreText,
    &LM::removeAdsText,
    &LM::rocketTimeText,
    &LM::rocketTurnsText,
    &LM::lockedPlanetText,
    &LM::moreStarsText,
    &LM::doYouLikeText,
    &LM::yesText,
    &LM::noText,
    &LM::rateText,
    &LM::endGameText,
    &LM::playOnText,
    &LM::continueText,
    &LM::outOfMovesText,
    &LM::outOfTimeText,
    &LM::outOfBombText,
    &LM::continueLongMovesText,
    &LM::continueLongTimeText,
    &LM::continueLongBombText,
    &LM::dailyRewardText,
    &LM::collectDailyText,
    &LM::collectedDailyText,
    &LM::dayText,
    &LM::fullLifeNotText,
    &LM::killPowerText,
    &LM::getLifeText,
    &LM::notHvalaText,
    &LM::freeCoinsText,
    &LM::collectStuffText,
    &LM::facebookLoginText,
    &LM::facebookText,
    &LM::progresText,
    &LM::severText,
    &LM::flocalText,
    &LM::fortumoText,
    &LM::buyCoinsText,
    &LM::stopRocketText,
    &LM::facebookLogOut,
    &LM::watchVideoText,
    &LM::continueLongRocketText,
    &LM::watchVideoLongText,
    &LM::balanceDieText,
    &LM::balanceDieLongText,
    &LM::balanceTutorialText,
    &LM::balanceText,
    &LM::digText,
    &LM::digTurnsText,
    &LM::digTimeText,
    nullptr,
    &LM::digTutText,
    &LM::playText,
    &LM::worldText,
    &LM::noMovesLongText,
    &LM::levelText,
};

constexpr std::string_view kLanguageKey = "choosenLanguage";

// Line (from 1) of a byte offset in the file's text.
long LineOf(std::string_view text, ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
    return 1 + std::count(text.begin(), end, '\n');
}

}  // namespace

GEMFALL_REGISTER_COMPONENT(LanguageManager);

void LanguageManager::SetUp() {
    chosenLanguage = engine::PrefsStore::HasKey(kLanguageKey) ? engine::PrefsStore::GetString(kLanguageKey) : "_en";
    // GiveChosenFont looks the object up by this name.
    gameObject().SetName("LanguageManager");
    engine::KeepAcrossScenes(&gameObject());
    // A failed refresh has logged why; the texts keep the values they had.
    static_cast<void>(RefreshTexts());
}

const std::string& LanguageManager::ChosenFont() const {
    // The suffix is searched as a substring, so "_jp" is found in the middle of badLanguages. The
    // first list that holds it wins.
    if (badLanguages.find(chosenLanguage) != std::string::npos) return fallBackFont;
    if (badLanguages2.find(chosenLanguage) != std::string::npos) return koreanFont;
    if (chosenLanguage == "_alien") return ludFont;
    return regularFont;
}

void LanguageManager::GiveFont(engine::TextMesh& mesh, const std::string& font) {
    mesh.font = font;
    mesh.SetSharedMaterial(engine::Material::OfFont(font));
}

void LanguageManager::GiveChosenFont(engine::TextMesh& mesh) {
    const engine::GameObject* object = engine::GameObject::Find("LanguageManager");
    const auto* store = object ? object->GetComponent<LanguageManager>() : nullptr;
    // ChosenFont returns a reference to one of the four members, so comparing addresses tells
    // whether the regular one was picked, even if two members held the same name.
    if (store && &store->ChosenFont() != &store->regularFont) GiveFont(mesh, store->ChosenFont());
}

std::string* LanguageManager::LoadedText(size_t position) {
    // The bounds test makes positions of 96 and above give null, like the gap at 90.
    return position < kTextsByPosition.size() ? kTextsByPosition[position] : nullptr;
}

bool LanguageManager::RefreshTexts() {
    const std::string path = std::string(kLanguageFilePrefix) + chosenLanguage;
    const std::optional<std::string> content = engine::Resources::LoadText(path);
    if (!content) {
        engine::Log::Write("Language file missing: ", path);
        return false;
    }
    // Checked before parsing, so an oversized file costs no parse.
    if (content->size() > kMostFileBytes) {
        engine::Log::Write("Language file ", path, " holds ", content->size(), " bytes, more than ", kMostFileBytes,
                           "; not read");
        return false;
    }
    // parse_ws_pcdata keeps text nodes that hold only whitespace, which the default parse drops.
    // Blanks between elements therefore show up as nodes too.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(content->data(), content->size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        engine::Log::Write("Language file ", path, " does not parse: ", parsed.description(), " at line ",
                           LineOf(*content, parsed.offset));
        return false;
    }

    // Only elements count towards a position, so whitespace and comments between them shift
    // nothing. Elements past the 96th are ignored.
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child : document.document_element().children())
        if (child.type() == pugi::node_element && elements.size() < kLoadedPositions) elements.push_back(child);

    std::vector<std::string*> loaded;
    for (size_t position = 0; position < kLoadedPositions; ++position) {
        std::string* field = LoadedText(position);
        // Position 90 has no field, but its element still takes up a place: the next one, 91,
        // fills digTutText.
        if (!field) continue;
        // The first absent position decides. With 30 elements the load fails at position 30; with
        // 92 it stops at 92 and succeeds, and playText and the fields after it keep their values.
        if (position >= elements.size()) {
            if (position < kRequiredTexts) {
                engine::Log::Write("Language file ", path, " has only ", elements.size(), " texts, needs ",
                                   kRequiredTexts);
                return false;
            }
            break;
        }
        *field = XmlTextContent::Of(elements[position]);
        if (field->size() > kMostTextBytes) {
            // Cut at a character boundary.
            size_t end = 0;
            // `end` trails one character behind `at` and is not advanced on the break, so it marks
            // the end of the last character that fits. With three-byte characters, 666 of them end
            // at 1998; the next would end at 2001, so the cut is at 1998.
            for (size_t at = 0; at < field->size(); end = at) {
                engine::Utf8::Next(*field, at);
                if (at > kMostTextBytes) break;
            }
            engine::Log::Write("Language file ", path, " line ", LineOf(*content, elements[position].offset_debug()),
                               ": text ", position, " holds ", field->size(), " bytes, cut to ", end);
            field->resize(end);
        }
        loaded.push_back(field);
    }

    // Only fields filled by this call are shaped. One that kept its value may have been shaped by
    // an earlier call and must not go through it twice.
    if (chosenLanguage == "_ar")
        for (std::string* field : loaded) *field = RightToLeftText::Shape(*field);
    return true;
}

namespace {
// The text cut into its characters (code points), each as its own UTF-8 piece.
std::vector<std::string_view> Characters(std::string_view text) {
    // The pieces are views into `text`, so its storage must outlive the result.
    std::vector<std::string_view> characters;
    for (size_t at = 0; at < text.size();) {
        const size_t from = at;
        engine::Utf8::Next(text, at);
        characters.push_back(text.substr(from, at - from));
    }
    return characters;
}

// Counts code points, not bytes, so a letter of two bytes adds 1 to a row's length.
size_t Length(std::string_view text) { return Characters(text).size(); }
}  // namespace

std::string LanguageManager::ReverseString(std::string_view s) {
    // Whole characters are reversed, not bytes, so multi-byte sequences stay valid.
    std::vector<std::string_view> characters = Characters(s);
    std::string reversed;
    reversed.reserve(s.size());
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) reversed.append(*it);
    return reversed;
}

std::string LanguageManager::SplitTextIntoRows(std::string_view originalText, int rowLimit) {
    std::string text(originalText);
    // Old line breaks become spaces, so the text is wrapped afresh for this limit.
    for (char& c : text)
        if (c == '\n') c = ' ';
    // A negative limit becomes 0 instead of a huge unsigned number; with 0, each word gets a row
    // of its own.
    const size_t limit = static_cast<size_t>(std::max(rowLimit, 0));
    if (Length(text) < limit) return text;

    const bool everyCharacter = chosenLanguage == "_jp" || chosenLanguage == "_zh";
    // Goes back after each word: the space that the split removed, or nothing where words are not
    // split at spaces.
    const std::string_view joiner = everyCharacter ? "" : " ";
    std::vector<std::string> words;
    if (everyCharacter) {
        words = LineBreakUnits::Of(text, true);
    } else {
        size_t start = 0;
        // `start` may equal the size: a text ending in a space yields a last empty word. Double
        // spaces yield empty words too, and the joiner after each restores the spacing.
        while (start <= text.size()) {
            const size_t space = text.find(' ', start);
            words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
            if (space == std::string::npos) break;
            start = space + 1;
        }
    }

    std::vector<std::string> rows(1);
    size_t rowLength = 0;
    for (const std::string& word : words) {
        const size_t wordLength = Length(word);
        if (wordLength >= limit) {  // a long word is a row of its own
            // A new row is opened only if the current one has content, so no blank row precedes
            // the long word.
            if (rowLength > 0) rows.emplace_back();
            rows.back() = word + std::string(joiner);
            rows.emplace_back();
            rowLength = 0;
            continue;
        }
        // With limit 10, "Great Job Now" puts "Great " (6) and "Job" (6 + 3 = 9) in one row; with
        // its space that row counts 10, so "Now" starts the next. The last word's trailing space
        // is not part of the test.
        if (rowLength > 0 && rowLength + wordLength >= limit) {
            rows.emplace_back();
            rowLength = 0;
        }
        rows.back() += word + std::string(joiner);
        rowLength += wordLength + Length(joiner);
    }
    // A long word at the end leaves the empty row opened after it, which would add a stray line
    // break.
    if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
    std::string joined;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += rows[i];
    }
    return joined;
}
