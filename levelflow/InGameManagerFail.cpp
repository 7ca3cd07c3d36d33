// The failed level: the alarm, the continue offer with texts chosen by what ended the level, the
// fail screen half a second later, and the fail screen's two answers to the offer: a bought
// continue that undoes the cause, or the refusal that costs a life.
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"
#include "levelflow/AnimationHelper.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/ShopPopups.h"
#include "services/AnalyticsManager.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "services/ProgressKeys.h"

namespace {

using engine::GameObject;

constexpr int kContinuePrice = 100;
constexpr int kContinueMoves = 5;
constexpr int kContinueSeconds = 15;
const engine::Vector3 kAway{50, 50, 50};

void TintMeter(const engine::Ref<GameObject>& meter, std::string_view state) {
    if (!meter || !meter->activeInHierarchy()) return;
    if (auto* animator = meter->GetComponent<engine::Animator>()) animator->Play(state);
}

// The headline's font: by the language lists, or only the alien-or-regular choice.
std::string HeadlineFont(const LanguageManager& language, bool byLists) {
    if (byLists) return language.ChosenFont();
    return LanguageManager::chosenLanguage == "_alien" ? language.ludFont : language.regularFont;
}

// The big bomb or the balloon of the end, when one is shown (its first child is not scaled to zero).
GameObject* ShownFailVisual(std::string_view holderName) {
    GameObject* holder = GameObject::Find(holderName);
    if (!holder || holder->transform().childCount() == 0) return nullptr;
    const engine::Vector3 scale = holder->transform().GetChild(0)->localScale;
    return scale == engine::Vector3{} ? nullptr : holder;
}

// The big bomb leaves the board and is no longer on show.
void PutBombAway(GameObject& bomb) {
    bomb.transform().SetPosition(kAway);
    bomb.transform().GetChild(0)->localScale = {};
}

void PopBalloon(GameObject& balloon) {
    balloon.transform().SetPosition(kAway);
    if (auto* animator = Extensions::Animator(balloon.transform().GetChild(0))) animator->Play("Baloon explode");
}

}  // namespace

void InGameManager::AnimiranjeKrajaFail() {
    if (endOfGame) return;
    endOfGame = true;
    const int world = LoadWorld;
    const int level = LoadLevel;
    SoundManager::PlaySound("soundLopovAlarm");
    if (Lopov6) Lopov6->SetActive(true);
    if (Lopov3) Lopov3->SetActive(false);

    TintMeter(jellyPunjenje, "Jelly Alarm tint");
    TintMeter(collectPunjenje, "Collect Alarm Tint");
    TintMeter(poeniPunjenje, "Poeneiii Alarm tint");
    TintMeter(bringDownPunjenje, "Bringdown Alarm tint");
    TintMeter(rocketPunjenje, "Poeneiii Alarm tint");

    LevelScreens::PlayState("Crveni Alarm telo", "Alarm udaranje rucke");
    LevelScreens::PlayState("Sef", "Sef Alarm");
    LevelScreens::PlayState("IntroOSTATAK_2", "Svetlo GP scena  2-Alarm");
    LevelScreens::PlayState("IntroOSTATAK_21", "Svetlo GP scena Spotlight 2Alarm");

    shufflingStart = 0;
    shuffling = false;
    StopRoutine("ShuffleBoard");

    ShowContinueOffer(true);
    continueOfferOpen = true;
    LevelScreens::PlayState("maska druga", "Maska fail odlazi");
    LevelScreens::PlayState("maska prva", "Maska fail dolazi");

    std::string headline;
    std::string longText;
    bool fontByLists = true;
    if (IsTurnMission() && movesSoFar == 0) {
        headline = LanguageManager::outOfMovesText;
        longText = LanguageManager::continueLongMovesText;
    } else if (IsTimeMission() && secondsSoFar == 0) {
        headline = LanguageManager::outOfTimeText;
        longText = LanguageManager::continueLongTimeText;
    } else if (endRocketGame) {
        endRocketGame = false;
        headline = "Boom";
        longText = LanguageManager::continueLongRocketText;
    } else if (killedByNoMoves) {
        // A board without a move keeps the out-of-moves headline and is offered no continue: no
        // cause could be undone, so the coins would buy nothing.
        headline = LanguageManager::outOfMovesText;
        longText = LanguageManager::noMovesLongText;
        Extensions::ShowButton("ContinueButton", false);
        // The price's coin goes with the price.
        for (std::string_view part : {"ContinuePriceText", "ContinueText", "dodaci novi_3"})
            LevelScreens::EnableRenderer(part, false);
    } else if (killedByLoop || vagicaFail) {
        headline = LanguageManager::balanceDieText;
        longText = killedByLoop ? LanguageManager::loopText : LanguageManager::balanceDieLongText;
    } else {
        // The bomb's headline is the same in every language: the plain face, or the alien one.
        fontByLists = false;
        headline = "Booom!";
        longText = LanguageManager::continueLongBombText;
    }
    GameObject* headlineObject = GameObject::Find("outOfMovesText");
    if (auto* mesh = Extensions::TextMesh(headlineObject)) {
        mesh->text = headline;
        if (const auto* language = Extensions::Find<LanguageManager>("LanguageManager")) {
            mesh->font = HeadlineFont(*language, fontByLists);
            mesh->SetSharedMaterial(engine::Material::OfFont(mesh->font));
        }
    }
    GameObject* longObject = GameObject::Find("longOutOfMovesText");
    if (auto* mesh = Extensions::TextMesh(longObject)) mesh->text = longText;
    engine::SendMessage(headlineObject, "funk");
    engine::SendMessage(longObject, "funk");
    if (auto* mesh = Extensions::TextMesh(longObject)) TextMeshExtensions::Fit(*mesh, true);

    SoundManager::StopMusic("musicGame1");
    SoundManager::StopMusic("musicGame2");
    StopAnimiranjeHinta();
    AnalyticsManager::LevelFailed(world, level);
    LevelScreens::SetText("ScoreFail", LanguageManager::ScoreInlineText + " " + std::to_string(score));
    LevelScreens::SetText("HighScoreFail",
                          std::to_string(engine::PrefsStore::GetInt(ProgressKeys::HighScoreKey(world, level))));
    LevelScreens::PlayParticles("Zaokruzuje anim");
    SoundManager::PlaySound("soundZaokruzi");
    Invoke("failOdlozen", 0.5f);
}

void InGameManager::failOdlozen() {
    SoundManager::PlaySound("soundFail");
    LevelScreens::SetText("LEVELFail", std::to_string(GlobalLevelNumber()));
    LevelScreens::Show(LevelScreens::kFailScreen, LevelScreens::kScreenClip);
    LevelScreens::PlayParticles("srce iznenadi");
    LevelScreens::PlayClip("holder za animaciju", "Silazi ovaj na pozornici");
    animiranjeDoKraja = true;
}

void InGameManager::HideEndContinue() {
    ShowContinueOffer(false);
    LevelScreens::PlayState("maska druga", "Maska fail odlazi");
    LevelScreens::PlayState("maska prva", "Maska fail odlazi");
}

void InGameManager::ShowContinueOffer(bool shown) {
    DimLeavingButtons(shown);
    Extensions::ShowButton("ContinueButton", shown);
    Extensions::ShowButton("EndButton", shown);
    for (std::string_view text :
         {"ContinuePriceText", "ContinueText", "endText", "outOfMovesText", "longOutOfMovesText", "dodaci novi_3"})
        LevelScreens::EnableRenderer(text, shown);
}

// Restart and Menu answer only once the offer is declined; until then they are drawn faded.
void InGameManager::DimLeavingButtons(bool dimmed) {
    constexpr float kDimmedAlpha = 0.4f;
    for (std::string_view part : {"ButtonRestart", "RestartR", "ButtonMenu", "MenuR"})
        if (GameObject* object = Extensions::ChildOf(LevelScreens::kFailScreen, part))
            for (engine::Tintable* look :
                 {static_cast<engine::Tintable*>(object->GetComponent<engine::SpriteRenderer>()),
                  static_cast<engine::Tintable*>(object->GetComponent<engine::TextMesh>())})
                if (look) {
                    engine::Color tint = look->GetTint();
                    tint.a = dimmed ? kDimmedAlpha : 1;
                    look->SetTint(tint);
                }
}

void InGameManager::MoveMalog() {
    if (GameObject* figure = Extensions::ChildOf("holder za animaciju", "VARIDER HOLDER4")) {
        figure->transform().localEulerAngles = {};
        figure->transform().localPosition = {0.753111f, 0.753111f, 0.753111f};
    }
}

void InGameManager::EndButton() {
    SoundManager::PlaySound("soundEndGame");
    SoundManager::PlaySound("soundClick");
    Extensions::EnableCollider("ContinueButton", false);
    Extensions::EnableCollider("EndButton", false);
    continueOfferOpen = false;
    paused = false;
    LevelScreens::PlayClip("holder za animaciju", "Kasiraj malog");
    LevelScreens::PlayState("maska druga", "Maska fail dolazi");
    Invoke("HideEndContinue", 1);
    DimLeavingButtons(false);
    Extensions::EnableCollider(Extensions::ChildOf(LevelScreens::kFailScreen, "ButtonRestart"), true);
    Extensions::EnableCollider(Extensions::ChildOf(LevelScreens::kFailScreen, "ButtonMenu"), true);
    {
        // The life lost and the piggy bank's coins its clip pays later: one save.
        const engine::PrefsStore::Batch oneSave;
        CoinManager::Owe(AnimationHelper::kCoinsAfterLoss);
        LifeManager::ReduceLifeOfKept();
        engine::PrefsStore::Save();
    }
    LevelScreens::PlayParticles("srce iznenadi");
    LevelScreens::PlayParticles("srce iznenadi2");
    LevelScreens::PlayClip("Kasica prasica");
}

void InGameManager::ContinueButton() {
    if (!CoinManager::ReduceCoins(kContinuePrice)) {
        // Straight to the coin shop: the shop's own coins button probes the connection first and
        // opens nothing offline.
        Popups().OpenCoinShop();
        return;
    }
    continueOfferOpen = false;
    readyToFinish = false;
    popuniTabluBezPoteza = 0;
    otvoriVrata();
    SoundManager::PlaySound("soundClick");
    paused = false;
    endOfGame = false;
    Extensions::EnableCollider("ContinueButton", false);
    Extensions::EnableCollider("EndButton", false);
    CoolBombs();
    LevelScreens::PlayMusicOfLevel();
    if (killedByLoop) {
        potezDozvoljen = true;
        oneMove = true;
        killedByLoop = false;
    }
    const auto moreMoves = [this] {
        movesSoFar += kContinueMoves;
        ShowMoves();
        AwayFromFailVisual();
    };
    const auto moreSeconds = [this] {
        secondsSoFar += kContinueSeconds;
        RestartClock();
    };
    const bool outOfMoves = IsTurnMission() && movesSoFar == 0;
    const bool outOfTime = IsTimeMission() && secondsSoFar == 0;
    if (vagicaFail) {
        BalanceScale();
        SetMissionText();
        vagicaFail = false;
        DodajUTeglu();
        // A scale that tipped on the last move ran out of moves too: without them the level would
        // fail again at once.
        if (outOfMoves) moreMoves();
        if (outOfTime) moreSeconds();
    } else if (outOfMoves) {
        moreMoves();
    } else if (outOfTime) {
        moreSeconds();
    } else if (GameObject* bomb = ShownFailVisual("Bomba HOLDER")) {
        PutBombAway(*bomb);
        PopuniTablu2();
    } else if (GameObject* balloon = ShownFailVisual("Baloon HOLDER")) {
        PopBalloon(*balloon);
        PopuniTablu2();
    } else if (LevelTypeContains(GameTypes::DigTime)) {
        secondsSoFar = kContinueSeconds;
        RestartClock();
    }
    LevelScreens::Hide(LevelScreens::kFailScreen, LevelScreens::kScreenClip);
}

void InGameManager::AwayFromFailVisual() {
    if (GameObject* bomb = ShownFailVisual("Bomba HOLDER")) PutBombAway(*bomb);
    if (GameObject* balloon = ShownFailVisual("Baloon HOLDER")) PopBalloon(*balloon);
}
