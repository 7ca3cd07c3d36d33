/*
 * Carries requests to the host's content service and takes in its answers. Requests go through
 * Call(), which hands the host a method name with text arguments and notes the request in
 * statusText; answers arrive later as the messages bound in Describe(), so a request never returns
 * its result. Some answers also act on the game: rewards add a life through LifeManager, and a
 * purchase goes to PurchaseCredit. SetUp() must have run on a bridge before the static Action()
 * can reach one.
 */
#include "services/KestrovaCMS.h"

#include <vector>

#include "engine/Clock.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextParse.h"
#include "frontend/Input.h"
#include "services/AndroidExtension.h"
#include "services/LifeManager.h"
#include "services/PurchaseCredit.h"

GEMFALL_REGISTER_COMPONENT(KestrovaCMS);

// Messages are matched by these strings, so changing one cuts off its answer without a compile
// error.
void KestrovaCMS::Describe(engine::TypeBuilder<KestrovaCMS>& type) {
    type.Method("onCMSReady", &KestrovaCMS::onCMSReady)
        .Method("TurnOffUserInteraction", &KestrovaCMS::TurnOffUserInteraction)
        .Method("TurnOnUserInteraction", &KestrovaCMS::TurnOnUserInteraction)
        .Method("BannerAlert", &KestrovaCMS::BannerAlert)
        .Method("RewardFinished", &KestrovaCMS::RewardFinished)
        .Method("VideoADAlert", &KestrovaCMS::VideoADAlert)
        .Method("isActionLoadedResult", &KestrovaCMS::isActionLoadedResult)
        .Method("InterstitialStatus", &KestrovaCMS::InterstitialStatus)
        .Method("ValueFromServer", &KestrovaCMS::ValueFromServer)
        .Method("ReturnedValueFromServer", &KestrovaCMS::ReturnedValueFromServer)
        .Method("CurrentTime", &KestrovaCMS::CurrentTime)
        .Method("InAppPurchased", &KestrovaCMS::InAppPurchased)
        .Field("transferObjectsBetweenScenes", &KestrovaCMS::transferObjectsBetweenScenes);
}

KestrovaCMS* KestrovaCMS::Instance() { return instance.get(); }

void KestrovaCMS::Action(const std::string& name) {
    if (KestrovaCMS* cms = Instance())
        cms->StartCMSAction(name);
    else
        engine::Log::Write("KestrovaCMS: no content service for the action ", name);
}

void KestrovaCMS::SetUp() {
    // A later bridge leaves a living first one in place; the reference is taken over only once it
    // is empty.
    if (!instance) instance = this;
    gameObject().SetName("KestrovaCMS");
    if (transferObjectsBetweenScenes) engine::KeepAcrossScenes(&gameObject());
}

// Sends one host call and records its status only if the call went through: on failure statusText
// keeps its former value and just the error is logged. With `logged` false the status is still
// stored, but not written to the log.
void KestrovaCMS::Call(const std::string& method, std::vector<std::string> arguments, std::string status, bool logged) {
    HostCall call{method, {}};
    for (std::string& argument : arguments) call.arguments.emplace_back(std::move(argument));
    if (!AndroidExtension::CallDirect(std::move(call))) {
        engine::Log::Write("Error Contacting Android!");
        return;
    }
    statusText = std::move(status);
    if (logged) engine::Log::Write(statusText);
}

void KestrovaCMS::Status(std::string text) {
    statusText = std::move(text);
    engine::Log::Write(statusText);
}

void KestrovaCMS::StartCMSAction(const std::string& actionName) {
    Call("startAction", {actionName}, "Kliknut je StartCMSAction za " + actionName, true);
}
void KestrovaCMS::ShowBanner(const std::string& actionName) {
    Call("showBanner", {actionName}, "Kliknut je ShowBanner", true);
}
// The number only picks this overload: it is not sent, and the host gets "showBanner" without
// arguments, where the text overload passes the action's name.
void KestrovaCMS::ShowBanner(int) { Call("showBanner", {}, "Kliknut je ShowBanner", false); }
void KestrovaCMS::HideBanner() { Call("hideBanner", {}, "Kliknut je HideBanner", true); }
void KestrovaCMS::GetCurrentTimeFromServer() {
    Call("getCurrentTimeFromServer", {}, "Kliknuto je GetCurrentTimeFromServer", true);
}
void KestrovaCMS::IsActionLoaded(const std::string& actionName) {
    Call("isActionLoaded", {actionName}, "Kliknut je isActionLoaded za ID " + actionName, true);
}
void KestrovaCMS::GetValueFromServer(const std::string& optionName, const std::string& valueName) {
    Call("getValue", {optionName, valueName},
         "Kliknut je GetValueFromServer sa optionName-om: : " + optionName + " valueName-om: " + valueName, true);
}
void KestrovaCMS::GetValueFromServerWithValues(int option_ID, int field_ID) {
    Call("getValueFromServer", {std::to_string(option_ID), std::to_string(field_ID)},
         "Kliknut je GetValueFromServer sa optionID-jem: " + optionID + " , i fieldID-jem: " + fieldID, false);
}
// Asks for the pair stored by SetOptionID() and SetFieldID(); call both first, since until then
// the arguments are empty strings.
void KestrovaCMS::GetValueFromServer() {
    Call("getValueFromServer", {optionID, fieldID},
         "Kliknut je GetValueFromServer sa optionID-jem: " + optionID + " , i fieldID-jem: " + fieldID, false);
}
void KestrovaCMS::IsVideoReady(int ID) {
    Call("isVideoReady", {std::to_string(ID)}, "Kliknut je isVideoReady za ID " + std::to_string(ID), false);
}
void KestrovaCMS::IsInterstitialReady(int ID) {
    Call("IsInterstitialReady", {std::to_string(ID)}, "Kliknut je IsInterstitialReady za ID " + std::to_string(ID),
         false);
}
void KestrovaCMS::ShowKestrovaCMSInterstial(int ID) {
    Call("ShowKestrovaCMSInterstitial", {std::to_string(ID)},
         "Kliknut je ShowInterstial/VideoAd sa ID-jem: " + std::to_string(ID), false);
}

// Text other than exactly "true" or "false" changes neither the flag nor the status, and the
// former status is logged again.
void KestrovaCMS::onCMSReady(const std::string& ready) {
    if (ready == "true") {
        cmsReady = true;
        statusText = "CMS je inicijalizovan :)";
    } else if (ready == "false") {
        cmsReady = false;
        statusText = "Doslo je do greske, CMS jos uvek nije inicijalizovan!";
    }
    engine::Log::Write(statusText);
}

void KestrovaCMS::TurnOffUserInteraction() {
    engine::Log::Write("TurnOffUserInteraction");
    Input::TurnOffUserInteraction();
}

void KestrovaCMS::TurnOnUserInteraction() {
    engine::Log::Write("TurnOnUserInteraction");
    Input::TurnOnUserInteraction();
}

void KestrovaCMS::BannerAlert(const std::string& state) {
    if (state == "Ready") {
        bannerReady = true;
        statusText = "Banner ready!";
    } else if (state == "Unavailable") {
        statusText = "Banner unavailable!";
    }
    engine::Log::Write(statusText);
}

// The amount only decides whether there is a reward: "5" adds one life, just as "1" does, and the
// number appears in the status alone.
void KestrovaCMS::RewardFinished(const std::string& amount) {
    if (!amount.empty()) {
        LifeManager::AddLifeToKept();
        Status("Reward finnished Nagrade : " + amount);
    } else {
        Status("Reward finnished ");
    }
}

// At most one of these tests matches. Only "Reward" reaches beyond the status line, adding one
// life if a LifeManager is kept.
void KestrovaCMS::VideoADAlert(const std::string& state) {
    if (state == "Ready") statusText = "VIDEO IS READY";
    if (state == "NotReady") statusText = "Video nije dostupan";
    if (state == "Started") statusText = "VIDEO AD STARTED";
    if (state == "Ended") statusText = "VIDEO AD ENDED";
    if (state == "Reward") {
        statusText = "Dobio si nagradu od XXX coin-a";
        LifeManager::AddLifeToKept();
    }
    engine::Log::Write(statusText);
}

// Expects "Ready#name" or "NotReady#name": "Ready#shop" splits into "Ready" and "shop". The size
// is tested first, since parts[1] would otherwise be read past the end; an answer with fewer parts
// leaves the former status, which is logged again.
void KestrovaCMS::isActionLoadedResult(const std::string& answer) {
    const std::vector<std::string> parts = engine::Split(answer, '#');
    if (parts.size() >= 2 && parts[0] == "Ready") statusText = "Action sa imenom: " + parts[1] + " je dostupan";
    if (parts.size() >= 2 && parts[0] == "NotReady") statusText = "Action sa imenom: " + parts[1] + " nije dostupan";
    engine::Log::Write(statusText);
}

// Takes the same form as isActionLoadedResult(), with the interstitial's id as the second part.
void KestrovaCMS::InterstitialStatus(const std::string& answer) {
    const std::vector<std::string> parts = engine::Split(answer, '#');
    if (parts.size() >= 2 && parts[0] == "Ready") statusText = "Interstitial sa ID-jem: " + parts[1] + " je dostupan";
    if (parts.size() >= 2 && parts[0] == "NotReady")
        statusText = "Interstitial sa ID-jem: " + parts[1] + " nije dostupan";
    engine::Log::Write(statusText);
}

// The order is option, field, value: "10#83#5" reports the value 5. ReturnedValueFromServer() gets
// the value first, so the two cannot share their indexes.
void KestrovaCMS::ValueFromServer(const std::string& answer) {
    const std::vector<std::string> parts = engine::Split(answer, '#');
    if (parts.size() >= 3)
        statusText =
            "Procitana vrednost za option:" + parts[0] + " i field:" + parts[1] + " sa servera je: " + parts[2];
    engine::Log::Write(statusText);
}

// Here the value leads: "5#10#83" is the value 5 for option 10 and field 83. Just three pairs set
// the status: 10 with 83, 10 with 102 and 12 with 100. Other pairs leave it as it was, and nothing
// is logged in either case.
void KestrovaCMS::ReturnedValueFromServer(const std::string& answer) {
    const std::vector<std::string> parts = engine::Split(answer, '#');
    if (parts.size() < 3) return;
    const std::string &value = parts[0], &option = parts[1], &field = parts[2];
    if (option == "10" && (field == "83" || field == "102"))
        statusText = std::string(field == "83" ? "Procitana vrednost 1 sa servera je: "
                                               : "Procitana vrednost 2 sa servera je: ") +
                     value + " , za optionID: 10 , za fieldID: " + field;
    else if (option == "12" && field == "100")
        statusText = value + " , optionID: 12 , fieldID: 100";
}

// A time that does not parse leaves the status unchanged: the bad text is logged, then the former
// status.
void KestrovaCMS::CurrentTime(const std::string& time) {
    const auto parsed = engine::Clock::ParseExact(time, "dd.MM.yyyy HH:mm:ss");
    if (parsed)
        statusText = "Trenutno vreme na serveru je: " + engine::Clock::Format(*parsed);
    else
        engine::Log::Write("CurrentTime: \"", time, "\" is no time of the form dd.MM.yyyy HH:mm:ss");
    engine::Log::Write(statusText);
}

void KestrovaCMS::InAppPurchased(const std::string& productId) {
    if (productId.empty())
        engine::Log::Write("InAppPurchased: the host's answer is empty: nothing credited");
    else
        PurchaseCredit::Announce(productId);
}
