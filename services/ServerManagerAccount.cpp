// Sign-in, the registration check, registration, the keep-progress choice and log-out.
#include <algorithm>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextParse.h"
#include "frontend/SystemMessaging.h"
#include "platform/SocialProfile.h"
#include "services/AccountId.h"
#include "services/FacebookManager.h"
#include "services/KestrovaBinding.h"
#include "services/MainCamera.h"
#include "services/NotificationManager.h"
#include "services/ServerManager.h"
#include "services/WalletBridge.h"

namespace {
using engine::PrefsStore;

void Toast(const std::string& text) { SystemMessaging::Show.RegularMessage(text); }

// The profile attributes of element 1; one that is missing keeps its value.
void TakeProfile(const ServerReply& reply) {
    for (auto [name, field] : {std::pair{"firstName", &ServerManager::firstName},
                               {"lastName", &ServerManager::lastName},
                               {"username", &ServerManager::username},
                               {"country", &ServerManager::country}})
        if (std::optional<std::string> value = reply.Attribute(1, name)) *field = *value;
    if (std::optional<std::string> value = reply.Attribute(1, "birthday")) ServerManager::birthDay = *value;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "month/day/year" as "year-month-day"; anything else as "0000-00-00".
std::string Birthday(const SocialProfile& profile) {
    const std::optional<std::string> text = profile.Get("birthday");
    if (!text) return "0000-00-00";
    const std::vector<std::string> parts = engine::Split(*text, '/');
    if (parts.size() != 3 || !AllDigits(parts[0]) || !AllDigits(parts[1]) || !AllDigits(parts[2])) return "0000-00-00";
    return parts[2] + "-" + parts[0] + "-" + parts[1];
}

constexpr const char* kLegacyPending[] = {"oldProgress", "coinsToAdd"};
}  // namespace

void ServerManager::Login(const std::string& ko) {
    engine::Log::Write("Login ", loginInPRogress ? "in progress " : "", ko);
    if (loginInPRogress) return;
    loginInPRogress = true;
    if (FacebookManager* facade = GetComponent<FacebookManager>()) facade->CallFBLogin();
    ShowBusy(true);
    busy = true;
}

void ServerManager::LoginFinished(bool ok) {
    loginInPRogress = false;
    if (!ok || !AccountId::IsWellFormed(KestrovaBinding::fbID)) {
        const std::string saved = PrefsStore::GetString("FbId");
        if (PrefsStore::HasKey("autoLogin") && AccountId::IsWellFormed(saved)) userID = saved;
        ShowBusy(false);
        Toast("Login error!");
        return;
    }
    userID = KestrovaBinding::fbID;
    // A new sign-in syncs again before anything is sent for the account.
    serverReady = false;
    syncInProgres = true;
    Toast("Login successful!");
    PrefsStore::SetInt("autoLogin", 1);
    PrefsStore::SetString("FbId", userID);
    MovePendingToAccount();
    if (PrefsStore::HasKey("LastDailyRewards" + userID) && transform().parent())
        engine::SendMessage(&transform().parent()->gameObject(), "ChecklNotificationDailyRewards");
    PrefsStore::Save();
    if (engine::GameObject* button = engine::GameObject::Find("ButtonFBLogin")) button->SetActive(false);
    MainCamera::Send("UpaliLogout");
    StartRoutine("isRegisterCoroutine", isRegisterCoroutine());
}

engine::Routine ServerManager::isRegisterCoroutine() {
    const std::string account = userID;
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account}};
    co_await StartRoutine("Exchange", Exchange("isRegister.php", query, &request));
    if (account != userID) co_return;
    std::optional<ServerReply> reply = ReplyOf("isRegister.php", *request, account);
    const std::optional<int> coins = reply ? BalanceOf(*reply, "isRegister.php") : std::nullopt;
    if (!reply || (reply->ok() && !coins)) {
        // Nothing is known of the account: it stays signed in without sync.
        syncInProgres = false;
        ShowBusy(false);
        Toast("Strange Error!");
        engine::Log::Write("www errror ", request->error().empty() ? "the reply does not read" : request->error());
        co_return;
    }
    engine::Log::Write("registerOk");
    if (reply->ok()) {
        TakeProfile(*reply);
        testCoins = *coins;
        if (!PrefsStore::HasKey("world1star1") || PrefsStore::HasKey("registered")) {
            const PrefsStore::Batch oneSave;
            StartRoutine("StartInfo", StartInfo(Download::Merge));
            AddCoins(0);
            PrefsStore::DeleteKey("LastDailyRewards-1");
            TakeDailyStamp();
            PrefsStore::SetInt("registered", 1);
            PrefsStore::Save();
        } else {
            // The device counts as registered once the choice is taken: a game that ends while the
            // dialog asks asks again at the next sign-in.
            if (engine::GameObject* dialog = engine::GameObject::Find("keepProgres"))
                if (auto* animator = dialog->GetComponent<engine::Animator>()) animator->Play("Inapp izlazi");
            MainCamera::Send("keepProgressOut");
        }
        co_return;
    }
    // The server does not know the account: it is registered again, from this device's progress, and
    // nothing on the device is wiped.
    if (PrefsStore::HasKey("registered")) {
        Toast("Not Registered!");
        PrefsStore::DeleteKey("registered");
    }
    uploadFromLocal = true;
    PrefsStore::Save();
    Register();
}

void ServerManager::Register() {
    if (FacebookManager* facade = GetComponent<FacebookManager>())
        facade->GetUserInfo([self = engine::Ref<ServerManager>(this)](const SocialProfile* profile, bool ok) {
            if (self) self->RegisterCallback(profile, ok);
        });
}

void ServerManager::RegisterCallback(const SocialProfile* profile, bool ok) {
    const std::optional<std::string> id = ok && profile ? profile->Get("id") : std::nullopt;
    // Only the signed-in account is registered.
    if (!id || *id != userID) {
        ShowBusy(false);
        Toast("Login error!");
        return;
    }
    firstName = profile->Get("first_name").value_or("error");
    lastName = profile->Get("last_name").value_or("error");
    country = profile->Get("location").value_or(profile->Get("hometown").value_or("World"));
    birthDay = Birthday(*profile);
    StartRoutine("RegisterCoroutine", RegisterCoroutine());
}

engine::Routine ServerManager::RegisterCoroutine() {
    const std::string account = userID;
    std::shared_ptr<const engine::Http::Request> request;
    // A coin exchange still out settles what it confirms first.
    engine::Until settled{[this] { return !coinsInFlight_; }};
    co_await settled;
    // The device's changes the server has not confirmed still go as reports after the registration.
    // The device's balance without them, when larger, is registered: it holds none of them, so each
    // goes as a new report, even one the server booked before. Else the kept server balance is: it
    // holds those the server booked, and they go again under their ids, booked once.
    const long long device = static_cast<long long>(WalletBridge::coins()) - UnconfirmedCoins();
    const long long server = keptServerCoins_.value_or(0);
    const bool deviceBalance = device > server;
    const long long registered = std::clamp<long long>(std::max(device, server), 0, kMostCoins);
    keptServerCoins_.reset();
    const GameServerAddress::Query query{{"fbId", account},
                                         {"firstName", firstName},
                                         {"lastName", lastName},
                                         {"username", username},
                                         {"country", country},
                                         {"birthday", birthDay},
                                         {"coins", std::to_string(registered)}};
    co_await StartRoutine("Exchange", Exchange("register.php", query, &request));
    engine::Log::Write("register.php answered");
    if (account != userID) co_return;
    const std::optional<ServerReply> reply = ReplyOf("register.php", *request, account);
    if (!reply || !reply->ok()) {
        ShowBusy(false);
        Toast(reply ? "Cannot Register User" : "Problem Registering User");
        LogOut();
        co_return;
    }
    TakeProfile(*reply);
    const PrefsStore::Batch oneSave;  // the balance registered, its renewed reports and the mark that it is
    if (deviceBalance) RenewReportIds();
    if (std::optional<int> coins = BalanceOf(*reply, "register.php"))
        WalletBridge::SetCoins(static_cast<int>(std::clamp<long long>(*coins + UnconfirmedCoins(), 0, kMostCoins)),
                               true);
    Toast("User Registered!");
    PrefsStore::SetInt("registered", 1);
    TakeDailyStamp();
    PrefsStore::Save();
    if (uploadFromLocal) {
        Toast("LocalProgres");
        uploadFromLocal = false;
        StartRoutine("StartInfoLocal", StartInfoLocal());
    } else {
        engine::Log::Write("StartInfo");
        StartRoutine("StartInfo", StartInfo(Download::Merge));
    }
}

void ServerManager::KeepLocalProgres() {
    keptServerCoins_ = testCoins;
    StartRoutine("deleteServerProgres", deleteServerProgres());
}

engine::Routine ServerManager::deleteServerProgres() {
    const std::string account = userID;
    std::shared_ptr<const engine::Http::Request> request;
    const GameServerAddress::Query query{{"fbId", account}};
    co_await StartRoutine("Exchange", Exchange("resetPlayer.php", query, &request));
    if (account != userID) co_return;
    // A reset that did not happen must not be followed by an upload over the server's progress.
    const std::optional<ServerReply> reply = ServerReply::Parse(request->text());
    if (!request->error().empty() || (reply && !reply->ok())) {
        engine::Log::Write("resetPlayer.php: ", request->error().empty() ? "refused" : request->error());
        syncInProgres = false;
        ShowBusy(false);
        Toast("Strange Error!");
        co_return;
    }
    uploadFromLocal = true;
    Register();
}

void ServerManager::KeepServerProgres() { StartRoutine("StartInfo", StartInfo(Download::Replace)); }

void ServerManager::LogOut() {
    MainCamera::Send("UpaliLogin");
    PrefsStore::DeleteKey("autoLogin");
    PrefsStore::DeleteKey("registered");
    PrefsStore::Save();
    serverReady = false;
    userID = "";
}

void ServerManager::ShowBusy(bool shown) {
    engine::GameObject* overlay = engine::GameObject::Find("busyScreen");
    engine::Animator* animator = overlay ? overlay->GetComponent<engine::Animator>() : nullptr;
    if (animator) animator->Play(shown ? "Inapp izlazi" : "Inapp izlazi 0", 0, 1.0f);
}

void ServerManager::TakeDailyStamp() {
    PrefsStore::SetString("LastDailyRewards" + userID, NotificationManager::StampText(NotificationManager::serverNow));
}

// Pending data saved before it was kept per account belongs to the account last signed in.
void ServerManager::MovePendingToAccount() {
    const std::string owner = PrefsStore::GetString("FbId");
    if (!AccountId::IsWellFormed(owner)) return;
    for (const char* key : kLegacyPending) {
        if (!PrefsStore::HasKey(key)) continue;
        const std::string target = std::string(key) + owner;
        if (std::string_view(key) == "coinsToAdd") {
            const long long sum = static_cast<long long>(PrefsStore::GetInt(target)) + PrefsStore::GetInt(key);
            PrefsStore::SetInt(target, static_cast<int>(std::clamp<long long>(sum, -kMostCoins, kMostCoins)));
        } else if (!PrefsStore::HasKey(target)) {
            PrefsStore::SetString(target, PrefsStore::GetString(key));
        } else {
            std::optional<ProgressString> merged = ProgressString::Parse(PrefsStore::GetString(target));
            const std::optional<ProgressString> legacy = ProgressString::Parse(PrefsStore::GetString(key));
            if (!merged || !legacy) continue;
            for (const ProgressString::Entry& entry : legacy->entries) merged->Merge(entry);
            PrefsStore::SetString(target, merged->Text());
        }
        PrefsStore::DeleteKey(key);
    }
    PrefsStore::Save();
}
