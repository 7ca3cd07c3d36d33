/*
 * Registers a set of message handlers with the engine's type description and has each append one
 * line of text to a shared public list, so a test can attach the log to a named object, run the
 * game code and compare what arrived, in order.
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

// Stands in for a receiver the game sends messages to (a scene controller, the server manager):
// every message it declares is written down as "Method arg".
class MessageLog : public engine::Component {
    GEMFALL_COMPONENT(MessageLog)
public:
    // A handler is registered under the string given here, so one added below also needs its entry
    // in this chain.
    static void Describe(engine::TypeBuilder<MessageLog>& type) {
        type.Method("AnimInApp", &MessageLog::AnimInApp)
            .Method("CoinsPrices", &MessageLog::CoinsPrices)
            .Method("LoginFinished", &MessageLog::LoginFinished)
            .Method("FacebookPosted", &MessageLog::FacebookPosted)
            .Method("Poruka", &MessageLog::Poruka)
            .Method("LoadStars", &MessageLog::LoadStars)
            .Method("CloseReklama", &MessageLog::CloseReklama)
            .Method("UpaliLogin", &MessageLog::UpaliLogin)
            .Method("UpaliLogout", &MessageLog::UpaliLogout)
            .Method("keepProgressOut", &MessageLog::keepProgressOut);
    }
    // Each call makes another object with its own empty log, so keep the returned pointer.
    static MessageLog* On(const std::string& objectName) {
        return engine::GameObject::Create(objectName)->AddComponent<MessageLog>();
    }

    // Oldest first; nothing in this class clears it between steps.
    std::vector<std::string> heard;

private:
    // The separating space stays when the argument is empty: an empty id is logged as "AnimInApp "
    // with a trailing space.
    void AnimInApp(const std::string& id) { heard.push_back("AnimInApp " + id); }
    void CoinsPrices(const std::string& price) { heard.push_back("CoinsPrices " + price); }
    void LoginFinished(bool ok) { heard.push_back(ok ? "LoginFinished true" : "LoginFinished false"); }
    void FacebookPosted(const std::string& code) { heard.push_back("FacebookPosted " + code); }
    void Poruka() { heard.push_back("Poruka"); }
    void LoadStars() { heard.push_back("LoadStars"); }
    void CloseReklama() { heard.push_back("CloseReklama"); }
    void UpaliLogin() { heard.push_back("UpaliLogin"); }
    void UpaliLogout() { heard.push_back("UpaliLogout"); }
    void keepProgressOut() { heard.push_back("keepProgressOut"); }
};
