#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class TextMesh;
}  // namespace engine

// The start scene's privacy-policy panel. Its texts come from the shipped resource "privacy_policy";
// while it is open the start screen takes no taps, and the panel's own close button, link and
// e-mail line answer instead.
class PrivacyPolicyLoader : public engine::Component {
    GEMFALL_COMPONENT(PrivacyPolicyLoader)
public:
    static void Describe(engine::TypeBuilder<PrivacyPolicyLoader>& type);

    static constexpr std::string_view kResource = "privacy_policy";
    static constexpr std::string_view kCloseButton = "PrivacyClose";

    // What the resource gives: the link, the body (account name and policy text) and the address.
    struct Policy {
        std::string link;
        std::string body;
        std::string email;
    };
    // Empty when the text is not XML or has no "resources" under its root element.
    static std::optional<Policy> Read(std::string_view xml);

    // The loader set up last that is still alive.
    inline static engine::Ref<PrivacyPolicyLoader> instance;

    engine::Ref<engine::GameObject> privacyPanel;
    engine::Ref<engine::TextMesh> privacyPolicyTitleText;
    engine::Ref<engine::TextMesh> privacyPolicyText;
    engine::Ref<engine::TextMesh> privacyPolicyLink;
    engine::Ref<engine::TextMesh> privacyPolicyEmail;
    engine::Ref<engine::GameObject> contentHolder;
    std::string textPrivacyPolicy;
    std::string linkPrivacyPolicy;
    std::string emailPrivacyPolicy;

    // A second loader is destroyed; the live one stays the instance.
    void SetUp() override;
    // Closes the panel, titles it and starts loading the texts.
    void Start() override;
    // The panel's own buttons while it is open.
    void FrameStep() override;

    void EnablePanel();
    void DisablePanel();
    void GoToSitePrivacyPolicy();
    void GoToEmail();
    engine::Routine LoadPrivacy();

    bool isOpen() const { return open_; }

private:
    void SetClickable(bool clickable);
    bool open_ = false;
    engine::Ref<engine::GameObject> pressed_;
};
