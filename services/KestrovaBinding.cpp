/*
 * Receives the host's store, payment and Facebook messages and passes them to the parts of the
 * game that act on them: prices to objects of the scene, purchases to the coin-pack code, login
 * results to "ServerManager". User info takes two steps: GetUserInfo() stores a callback, and
 * FacebookUserInfo() calls it when the host's answer comes. The login state and that callback are
 * static, so they do not depend on one instance.
 */
#include "services/KestrovaBinding.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TextParse.h"
#include "platform/SocialNetwork.h"
#include "services/AccountId.h"
#include "services/AndroidExtension.h"
#include "services/CoinPacks.h"
#include "services/MainCamera.h"
#include "services/PurchaseCredit.h"

GEMFALL_REGISTER_COMPONENT(KestrovaBinding);

void KestrovaBinding::Describe(engine::TypeBuilder<KestrovaBinding>& type) {
    type.Method("ItemPrices", &KestrovaBinding::ItemPrices)
        .Method("SinglePrice", &KestrovaBinding::SinglePrice)
        .Method("PurchasedInApp", &KestrovaBinding::PurchasedInApp)
        .Method("FortumoFinished", &KestrovaBinding::FortumoFinished)
        .Method("FacebookLoggedIn", &KestrovaBinding::FacebookLoggedIn)
        .Method("FacebookUserInfo", &KestrovaBinding::FacebookUserInfo)
        .Method("FacebookPosted", &KestrovaBinding::FacebookPosted)
        .Method("FacebookPostedPhoto", &KestrovaBinding::FacebookPostedPhoto)
        .Method("FacebookError", &KestrovaBinding::FacebookError);
}

void KestrovaBinding::SetUp() { gameObject().SetName("KestrovaBinding"); }

namespace {
// An answer the host sent without its text: logged, and nothing done.
bool Missing(const std::string& answer, const char* method) {
    if (!answer.empty()) return false;
    engine::Log::Write(method, ": the host's answer is empty: nothing done");
    return true;
}
}  // namespace

void KestrovaBinding::ItemPrices(const std::string& prices) {
    if (prices == "error" || Missing(prices, "ItemPrices")) return;
    // One message goes out for each price: "a|b" sends CoinsPrices twice, with "a" and then "b".
    for (const std::string& price : engine::Split(prices, '|')) MainCamera::Send("CoinsPrices", price);
}

void KestrovaBinding::SinglePrice(std::string price) {
    if (price == "error" || Missing(price, "SinglePrice")) return;
    // The receiver follows the scene that is active when the answer arrives, not the one in which
    // the price was asked for.
    const char* receiver = engine::SceneManager::ActiveSceneName() == "Intro" ? "Jezici" : "Main Camera";
    engine::SendMessage(engine::GameObject::Find(receiver), "CoinsPrices", price);
}

void KestrovaBinding::PurchasedInApp(const std::string& what) {
    if (what == "error" || Missing(what, "PurchasedInApp")) return;
    // Announce() is reached only with an id that CoinPacks knows.
    if (!CoinPacks::ForProduct(what)) {
        engine::Log::Write("PurchasedInApp: \"", what, "\" is no coin pack: nothing credited");
        return;
    }
    PurchaseCredit::Announce(what);
}

void KestrovaBinding::FortumoFinished(const std::string& coinsAndPrice) {
    if (Missing(coinsAndPrice, "FortumoFinished")) return;
    CoinPacks::CreditPayByMobile(coinsAndPrice);
}

void KestrovaBinding::FacebookLoggedIn(const std::string& answer) {
    engine::GameObject* server = engine::GameObject::Find("ServerManager");
    // The id is the text before the first '|': "42|rest" gives "42". Without a '|', find() returns
    // npos and substr() keeps the whole answer.
    const std::string id = answer.substr(0, answer.find('|'));
    if (answer == "error" || !AccountId::IsWellFormed(id)) {
        if (id == AccountId::kNobody)
            engine::Log::Write("FacebookLoggedIn: \"-1\" is the id of nobody (never signed in): refused");
        else if (answer != "error")
            engine::Log::Write("FacebookLoggedIn: the answer holds no well-formed account id");
        // A failed login is answered too, so that the server manager is not left waiting;
        // isLoggedIn and fbID keep what an earlier login set.
        engine::SendMessage(server, "LoginFinished", false);
        return;
    }
    // Set before the message below goes out, so that a receiver reading these fields finds the new
    // login.
    isLoggedIn = true;
    fbID = id;
    SocialNetwork::Current().SignedIn(id);
    engine::SendMessage(server, "LoginFinished", true);
}

void KestrovaBinding::FacebookUserInfo(const std::string& details) {
    engine::Log::Write("FacebookUserInfo");
    if (!rememberInfoDelegate) return;
    if (details.empty()) {
        rememberInfoDelegate(nullptr, false);
        return;
    }
    engine::Log::Write("FacebookUserInfo222");
    const SocialProfile profile = SocialProfile::FromText(details);
    // The profile is a local: its pointer is valid only during the call, and the callback must
    // copy what it wants to keep. The callback stays stored, so a further answer calls it again.
    rememberInfoDelegate(&profile, true);
}

void KestrovaBinding::FacebookPosted(std::string code) {
    if (code == std::string_view("error"))
        MainCamera::Send("Poruka");
    else
        MainCamera::Send("FacebookPosted", code);
}

void KestrovaBinding::FacebookPostedPhoto(std::string code) { FacebookPosted(std::move(code)); }

// There is a single slot: a second request before the answer replaces the first callback, which is
// then not called.
void KestrovaBinding::GetUserInfo(UserInfoCallback callback) { rememberInfoDelegate = std::move(callback); }

void KestrovaBinding::FlurryAnalyticsEvent(const std::string& eventName, const std::vector<std::string>& paramNames,
                                           const std::vector<std::string>& paramValues) {
    std::string line = eventName;
    // Pairs end with the shorter list: the names "a" and "b" with the one value "1" add just
    // "|a|1".
    for (size_t i = 0; i < paramNames.size() && i < paramValues.size(); ++i)
        line += "|" + paramNames[i] + "|" + paramValues[i];
    AndroidExtension::CallMethod("flurryAnalytics", line);
}
