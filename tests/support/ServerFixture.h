#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/PrefsStore.h"
#include "platform/ScriptedSocialNetwork.h"
#include "services/KestrovaBinding.h"
#include "services/ServerManager.h"
#include "tests/support/GameServer.h"
#include "tests/support/HostFixture.h"
#include "tests/support/TestWallet.h"

// The game's server client against a game server on the loopback address, with the test wallet
// and a social network the test answers.
class ServerFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(server.Start());
        ServerManager::userID = "-1";
        ServerManager::serverReady = false;
        ServerManager::requestSeconds = 15;
        KestrovaBinding::fbID = "";
        auto network = std::make_unique<ScriptedSocialNetwork>();
        social = network.get();
        SocialNetwork::Use(std::move(network));
        TestWallet::Install();
        engine::PrefsStore::SetString("serverHost", server.host());
    }
    void TearDown() override {
        Settle();
        server.Stop();
        TestWallet::Uninstall();
        SocialNetwork::Use(nullptr);
        ServerManager::userID = "-1";
        ServerManager::serverReady = false;
        HostFixture::TearDown();
    }
    // A new run of the game: the persistent objects as a scene would make them.
    ServerManager* Launch() {
        engine::GameObject* lives = engine::Instantiate("LifeManagerAndroid");
        manager = lives->transform().Find("ServerManager")->gameObject().GetComponent<ServerManager>();
        return manager;
    }
    // Steps frames, polling the network, until no exchange is in flight (or a frame bound is hit).
    // Without a server client, until every request has ended.
    void Settle(int mostFrames = 4000) {
        if (!manager) {
            for (int i = 0; i < 3; ++i) {
                engine::Http::PollSettled();
                Frame();
            }
            return;
        }
        for (int i = 0; i < mostFrames; ++i) {
            Frame();
            if (manager->exchangesInFlight() == 0 && i > 2) return;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    static void Frame() {
        Step(1, {[] { engine::Http::Poll(); }, {}});
    }
    // Signs the account in as the host's login answer does, then lets the flows run out.
    void SignIn(const std::string& id) {
        engine::GameObject* server = engine::GameObject::Find("ServerManager");
        KestrovaBinding::fbID = id;
        engine::SendMessage(server, "LoginFinished", true);
        Settle();
    }
    // The requests the server got, but the time queries.
    std::vector<std::string> GameRequests() const {
        std::vector<std::string> requests = server.Requests();
        std::erase_if(requests, [](const std::string& r) { return r.starts_with("webPLayer/"); });
        return requests;
    }
    static SocialProfile Profile(const std::string& id) {
        return SocialProfile::FromText("id=" + id + "|first_name=Ann|last_name=Lee|location=Oslo|birthday=04/27/1990");
    }

    GameServer server;
    ServerManager* manager = nullptr;
    ScriptedSocialNetwork* social = nullptr;
};
