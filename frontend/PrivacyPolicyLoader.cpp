/*
 * Runs the panel from loading to taps. Start closes it and starts LoadPrivacy, which waits for the
 * resource, has Read pick the texts out of the XML, then writes and fits them into the text
 * meshes. open_ is the shared state: EnablePanel and DisablePanel change it together with the
 * start screen's clickable flag, and FrameStep ignores input while it is false. A tap opens the
 * link or address held in the strings LoadPrivacy stored, not what the meshes show.
 */
#include "frontend/PrivacyPolicyLoader.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "frontend/Input.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "frontend/StartScreenTexts.h"
#include "frontend/TextMeshExtensions.h"
#include "frontend/XmlTextContent.h"
#include "platform/HostActivity.h"

GEMFALL_REGISTER_COMPONENT(PrivacyPolicyLoader);

namespace {

// The body in rows of an even width, paragraph by paragraph, for the fitter to scale into its box.
constexpr int kBodyRowLimit = 48;

// Paragraphs are split one at a time so that the line feeds between them survive. For "ab\nc"
// (size 4) the turns cover 0 to 2 and 3 to 4, then start is 5 and the loop ends.
std::string WrapParagraphs(const std::string& body) {
    std::string wrapped;
    size_t start = 0;
    // Less-or-equal gives a body that ends in a line feed one more turn, for its empty last
    // paragraph.
    while (start <= body.size()) {
        const size_t end = std::min(body.find('\n', start), body.size());
        if (!wrapped.empty()) wrapped += '\n';
        wrapped += LanguageManager::SplitTextIntoRows(std::string_view(body).substr(start, end - start), kBodyRowLimit);
        start = end + 1;
    }
    return wrapped;
}

}  // namespace

void PrivacyPolicyLoader::Describe(engine::TypeBuilder<PrivacyPolicyLoader>& type) {
    type.Field("privacyPanel", &PrivacyPolicyLoader::privacyPanel)
        .Field("privacyPolicyTitleText", &PrivacyPolicyLoader::privacyPolicyTitleText)
        .Field("privacyPolicyText", &PrivacyPolicyLoader::privacyPolicyText)
        .Field("privacyPolicyLink", &PrivacyPolicyLoader::privacyPolicyLink)
        .Field("privacyPolicyEmail", &PrivacyPolicyLoader::privacyPolicyEmail)
        .Field("contentHolder", &PrivacyPolicyLoader::contentHolder)
        .Method("EnablePanel", &PrivacyPolicyLoader::EnablePanel)
        .Method("DisablePanel", &PrivacyPolicyLoader::DisablePanel)
        .Method("GoToSitePrivacyPolicy", &PrivacyPolicyLoader::GoToSitePrivacyPolicy)
        .Method("GoToEmail", &PrivacyPolicyLoader::GoToEmail)
        .Method("LoadPrivacy", &PrivacyPolicyLoader::LoadPrivacy);
}

// A later link entry replaces an earlier one, while body and email entries are joined in document
// order with nothing put between them. An absent entry leaves its string empty, and the result
// still counts as a policy.
std::optional<PrivacyPolicyLoader::Policy> PrivacyPolicyLoader::Read(std::string_view xml) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) return std::nullopt;
    const pugi::xml_node resources = document.document_element().child("resources");
    if (!resources) return std::nullopt;
    Policy policy;
    for (const pugi::xml_node& entry : resources.children("string")) {
        const std::string_view name = entry.attribute("name").as_string();
        if (name == "privacy_policy_link_text")
            policy.link = XmlTextContent::Of(entry.child("a"));
        else if (name == "name_of_account" || name == "privacy_policy_body_text")
            policy.body += XmlTextContent::Of(entry);
        else if (name == "email")
            policy.email += XmlTextContent::Of(entry);
    }
    return policy;
}

void PrivacyPolicyLoader::SetUp() {
    if (instance && instance.get() != this) {
        // The duplicate goes with its whole game object, and the return keeps it from replacing
        // the instance.
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void PrivacyPolicyLoader::Start() {
    DisablePanel();
    if (privacyPolicyTitleText) privacyPolicyTitleText->text = "Privacy Policy";
    // The routine is asked for by name, so this string has to match the one given to Method in
    // Describe.
    StartRoutine("LoadPrivacy");
}

void PrivacyPolicyLoader::FrameStep() {
    if (!open_) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    if (!down && !up) return;
    const auto hit = engine::Physics::Raycast(*camera, Input::mousePosition, StartScreenScript::kRayLength);
    engine::GameObject* object = hit ? hit->gameObject : nullptr;
    if (down) {
        // A press is only remembered, as null when the ray hits nothing, and the action waits for
        // the release. Pressing the link and releasing over the close button therefore does
        // nothing.
        pressed_ = object;
        return;
    }
    if (!object || object != pressed_.get()) return;
    // The close button is known by its object's name, the link and e-mail lines by being the very
    // objects the fields refer to.
    if (object->name() == kCloseButton)
        DisablePanel();
    else if (privacyPolicyLink && object == &privacyPolicyLink->gameObject())
        GoToSitePrivacyPolicy();
    else if (privacyPolicyEmail && object == &privacyPolicyEmail->gameObject())
        GoToEmail();
}

void PrivacyPolicyLoader::EnablePanel() {
    if (privacyPanel) privacyPanel->SetActive(true);
    open_ = true;
    SetClickable(false);
}

// Start comes through here too, so the click sound is also requested when the scene opens, not
// just on a tap.
void PrivacyPolicyLoader::DisablePanel() {
    if (privacyPanel) privacyPanel->SetActive(false);
    open_ = false;
    SetClickable(true);
    SoundManager::PlaySound("soundClickSoundOrMusic");
}

void PrivacyPolicyLoader::SetClickable(bool clickable) {
    if (auto* screen = StartScreenTexts::ComponentOf<StartScreenScript>("Main Camera")) screen->clickable = clickable;
}

void PrivacyPolicyLoader::GoToSitePrivacyPolicy() { HostActivity::Current().OpenLink(linkPrivacyPolicy); }

void PrivacyPolicyLoader::GoToEmail() { HostActivity::Current().OpenLink("mailto:" + emailPrivacyPolicy); }

engine::Routine PrivacyPolicyLoader::LoadPrivacy() {
    // The request lives in the routine across its waits and is polled once a frame, so loading
    // does not hold up drawing.
    const auto request = engine::Resources::LoadTextAsync(kResource);
    while (!request->isDone()) co_await engine::NextFrame{};
    if (!request->text()) {
        engine::Log::Write("PrivacyPolicyLoader: no resource \"", kResource, "\"; the panel keeps its texts");
        co_return;
    }
    const std::optional<Policy> policy = Read(*request->text());
    if (!policy) {
        engine::Log::Write("PrivacyPolicyLoader: the resource \"", kResource,
                           "\" is not a policy document; the panel keeps its texts");
        co_return;
    }
    // The link replaces its field, while the body and address are added after whatever their
    // fields already hold. Nothing is changed before this point, so both failure exits leave the
    // panel as it was.
    linkPrivacyPolicy = policy->link;
    textPrivacyPolicy += policy->body;
    emailPrivacyPolicy += policy->email;
    if (privacyPolicyLink) privacyPolicyLink->text = linkPrivacyPolicy;
    if (privacyPolicyText) {
        privacyPolicyText->richText = true;
        // Fit is handed only the mesh, so the wrapped text has to be in place before the call.
        privacyPolicyText->text = WrapParagraphs(textPrivacyPolicy);
        TextMeshExtensions::Fit(*privacyPolicyText, false);
    }
    if (privacyPolicyEmail) privacyPolicyEmail->text = emailPrivacyPolicy;
    for (engine::TextMesh* line : {privacyPolicyLink.get(), privacyPolicyEmail.get()})
        if (line) TextMeshExtensions::Fit(*line, false);
    if (!contentHolder) co_return;
    // Off and on twice, a frame apart, so that the holder lays out its new texts.
    constexpr bool kSteps[] = {false, true, false, true};
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        // Checked again on each step because the holder may have been destroyed during the frame's
        // wait.
        if (!contentHolder) co_return;
        contentHolder->SetActive(kSteps[i]);
        // Four steps need three waits; the last step leaves the holder active and ends the routine
        // without another frame.
        if (i + 1 < std::size(kSteps)) co_await engine::NextFrame{};
    }
}
