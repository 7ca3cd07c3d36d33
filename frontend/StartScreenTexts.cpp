#include "frontend/StartScreenTexts.h"

#include <string>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "frontend/LanguageManager.h"
#include "frontend/SetRenderQueue.h"
#include "frontend/TextMeshExtensions.h"

namespace {

using LM = LanguageManager;

struct FontedText {
    const char* object;
    bool optional;
};

// The texts that take the chosen language's font, in the order they receive it.
constexpr FontedText kFontedTexts[] = {
    {"lifeTimer", false},          {"restoreText", true},        {"ButtonFBLogOutText", true},
    {"ButtonFBLoginText", true},   {"ButtonFBLoginText2", true}, {"ButtonFBLoginText3", false},
    {"ButtonFBLoginText4", false}, {"facebookText", false},      {"dailyText", false},
    {"serverProgresText", false},  {"localProgresText", false},  {"progresText", false},
    {"PayByMobiletext", true},     {"fortumoBuyText", true},     {"ButtonPlayText", true},
};

struct TextLine {
    const char* object;
    bool optional;
    const std::string* text;
    bool rows;
    bool reapplyQueue;
};

// Set-up: each text, then its fit, then its render queue again on the material the font installed.
constexpr TextLine kSetUpTexts[] = {
    {"fortumoBuyText", true, &LM::buyCoinsText, false, true},
    {"PayByMobiletext", true, &LM::fortumoText, false, true},
    {"restoreText", true, &LM::restoreText, true, true},
    {"serverProgresText", false, &LM::severText, false, true},
    {"localProgresText", false, &LM::flocalText, false, true},
    {"progresText", false, &LM::progresText, true, true},
    {"dailyText", false, &LM::dailyRewardText, false, true},
};

// After a language was picked.
constexpr TextLine kChosenTexts[] = {
    {"restoreText", true, &LM::restoreText, true, true},
    {"fortumoBuyText", true, &LM::buyCoinsText, false, true},
    {"PayByMobiletext", true, &LM::fortumoText, false, true},
    {"dailyText", false, &LM::dailyRewardText, false, false},
    {"serverProgresText", false, &LM::severText, false, true},
    {"localProgresText", false, &LM::flocalText, false, true},
    {"progresText", false, &LM::progresText, true, true},
};

// After either: the login buttons and the Play button, so that they are in the saved language from
// the first frame, not only after a language is picked.
constexpr TextLine kButtonTexts[] = {
    {"facebookText", false, &LM::facebookText, true, true},
    {"ButtonFBLoginText", true, &LM::facebookLoginText, false, false},
    {"ButtonFBLogOutText", true, &LM::facebookLogOut, false, false},
    {"ButtonFBLoginText2", true, &LM::facebookLoginText, false, false},
    {"ButtonFBLoginText3", false, &LM::facebookLoginText, false, true},
    {"ButtonFBLoginText4", false, &LM::facebookLoginText, false, true},
    {"ButtonPlayText", true, &LM::playText, false, false},
};

constexpr float kRestoreCharacterSize = 0.21f;

// The text mesh of the first object of that name, hidden ones too (Find sees shown ones only).
engine::TextMesh* HiddenText(std::string_view object) {
    for (engine::GameObject* candidate : engine::World::Current().FindAll(object))
        if (auto* mesh = candidate->GetComponent<engine::TextMesh>()) return mesh;
    return nullptr;
}

// The text mesh of a listed object, shown or not (a button hidden now shows its text later); a
// missing one that the screen must have is logged.
engine::TextMesh* Listed(const char* object, bool optional) {
    engine::TextMesh* mesh = StartScreenTexts::ComponentOf<engine::TextMesh>(object);
    if (!mesh) mesh = HiddenText(object);
    if (!mesh && !optional) engine::Log::Write("StartScreenScript: the start screen has no text \"", object, "\"");
    return mesh;
}

void ReapplyQueue(engine::TextMesh& mesh) {
    if (auto* queue = mesh.GetComponent<SetRenderQueue>()) queue->funk();
}

void ShowLines(const TextLine* lines, size_t count, bool chosen) {
    for (size_t i = 0; i < count; ++i) {
        const TextLine& line = lines[i];
        engine::TextMesh* mesh = Listed(line.object, line.optional);
        if (!mesh) continue;
        if (chosen && line.text == &LM::restoreText) mesh->characterSize = kRestoreCharacterSize;
        mesh->text = *line.text;
        TextMeshExtensions::Fit(*mesh, line.rows);
        if (line.reapplyQueue) ReapplyQueue(*mesh);
    }
}

}  // namespace

void StartScreenTexts::ApplyFonts(FontTime when) {
    const auto* store = ComponentOf<LanguageManager>("LanguageManager");
    if (!store) return;
    const std::string& font = store->ChosenFont();
    const bool regular = &font == &store->regularFont;
    for (const FontedText& entry : kFontedTexts) {
        engine::TextMesh* mesh = Listed(entry.object, entry.optional);
        if (!mesh) continue;
        const std::string_view name = entry.object;
        if (name == "lifeTimer" && LM::chosenLanguage == "_alien") continue;
        // Play keeps the scene's bold face where the regular font serves.
        if (name == "ButtonPlayText" && regular) continue;
        mesh->font = font;
        if (name == "restoreText" && regular && when == FontTime::SetUp) continue;
        mesh->SetSharedMaterial(engine::Material::OfFont(font));
    }
}

namespace {
// The second logout text copies the first, fitted, then takes its font and material.
void CopyLogOutText() {
    auto* copy = Listed("ButtonFBLogOutText2", true);
    auto* original = Listed("ButtonFBLogOutText", true);
    if (copy && original) {
        copy->text = original->text;
        TextMeshExtensions::Fit(*copy, false);
        copy->font = original->font;
        copy->SetSharedMaterial(original->sharedMaterial());
    }
}
}  // namespace

void StartScreenTexts::ApplySetUpTexts() {
    ShowLines(kSetUpTexts, std::size(kSetUpTexts), false);
    ShowLines(kButtonTexts, std::size(kButtonTexts), false);
    CopyLogOutText();
}

void StartScreenTexts::ApplyChosenTexts() {
    ShowLines(kChosenTexts, std::size(kChosenTexts), true);
    ShowLines(kButtonTexts, std::size(kButtonTexts), true);
    CopyLogOutText();
}
