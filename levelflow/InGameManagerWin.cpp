// The won level: the win start records the stars and opens the next level, then the win sequence
// celebrates, turns the moves left into striped pieces, fires every special piece left, saves the
// best score and brings in the win screen with the stars the level holds.
#include <algorithm>
#include <string>

#include "engine/Animation.h"
#include "engine/AnimationState.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/AnimationHelper.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/StarAward.h"
#include "levelflow/StarRow.h"
#include "pieces/GemScript.h"
#include "services/AnalyticsManager.h"
#include "services/CoinManager.h"
#include "services/ServerManager.h"

namespace {

using engine::GameObject;

// Takes a won level to its win screen in two stages. AnimiranjeKrajaPobeda runs its body once,
// guarded by endOfGame, and records the stars before the show starts. PomocnoAnimiranjeKrajaPobeda
// then plays the celebration, has MarkCandy convert a piece for each move left, clears the special
// pieces one at a time and saves the score once the board is still. Setting animiranjeDoKraja is
// its last act and what lets the back key leave the screen. ContinueLoading loads the level scene
// again.
void Burst(std::string_view objectName) {
    GameObject* object = GameObject::Find(objectName);
    if (!object) return;
    if (auto* system = object->GetComponent<engine::ParticleSystem>()) system->Emit(3);
    // The bursts go down the chain of first children with 3, 20 and 10 particles. An object
    // without a particle system is passed over, but one without children ends the chain.
    if (object->transform().childCount() == 0) return;
    GameObject& child = object->transform().GetChild(0)->gameObject();
    if (auto* system = child.GetComponent<engine::ParticleSystem>()) system->Emit(20);
    if (child.transform().childCount() == 0) return;
    if (auto* system = child.transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>())
        system->Emit(10);
}

void ShowFigure(const engine::Ref<GameObject>& figure, bool shown) {
    if (figure) figure->SetActive(shown);
}

}  // namespace

void InGameManager::AnimiranjeKrajaPobeda() {
    // Stands before the guard, so the countdown warning falls silent even when the level has
    // already ended.
    if (GameObject* warning = GameObject::Find("soundCountDown"))
        if (auto* source = warning->GetComponent<engine::AudioSource>()) source->Stop();
    if (endOfGame) return;
    // Set before anything is recorded, so a second call cannot award the stars or owe the coins
    // twice. From here the back key no longer toggles the pause.
    endOfGame = true;
    const int world = LoadWorld;
    const int level = LoadLevel;
    ShowFigure(Lopov3, false);
    ShowFigure(Lopov4, true);
    SoundManager::PlaySound("soundWinner");
    zatvoriVrata();
    SoundManager::PlaySound("soundLopovUzima");
    LevelScreens::PlayState("Sef", "Sef Animacija 2");
    ShowFigure(Lopov3, false);
    // The stars, the next level and the piggy bank's coins (its clip pays them later): one save.
    const engine::PrefsStore::Batch oneSave;
    engine::PrefsStore::SetInt("tutorijalNivo" + std::to_string(level), 1);

    // The next-star button stays hidden unless this win raised the level to its second star.
    if (engine::PrefsStore::HasKey(ProgressKeys::StarKey(world, level)))
        Extensions::ShowButton(Extensions::ChildOf("Interfejs Gameplay_Kraj win", "ButtonNextStar"), false);
    // The button was hidden just above if the level already had a star key, so the result's
    // showNextStar has to be applied afterwards to bring it back.
    const StarAward::Result award = StarAward::Award(world, level, startStars, tutorijalOnThisLevel);
    // Kept in a member because the routine reads it seconds later to decide whether the piggy
    // bank's clip plays.
    pustiPrase = award.pustiPrase;
    if (pustiPrase) CoinManager::Owe(AnimationHelper::kCoinsAfterWin);
    engine::PrefsStore::Save();
    if (award.showNextStar)
        Extensions::ShowButton(Extensions::ChildOf("Interfejs Gameplay_Kraj win", "ButtonNextStar"), true);

    // ButtonRestart, ButtonMenu and BackOnEndScreen branch on this to tell a win from a fail.
    win = true;
    if (IsTimeMission()) {
        // Stopped before the routine starts, so the seconds left are still those of the win when
        // they are read for the analytics.
        StopRoutine("gameCountDown");
        if (GameObject* countdown = GameObject::Find("Odbrojavanje"))
            if (auto* renderer = countdown->GetComponent<engine::Renderer>()) renderer->enabled = false;
    }
    StartRoutine("PomocnoAnimiranjeKrajaPobeda");
}

// Its waits pace the show, but two stages depend on the board: the conversions must be finished
// before the special pieces are fired, and the firing must settle before the score is saved.
engine::Routine InGameManager::PomocnoAnimiranjeKrajaPobeda() {
    // World and level are copied because ButtonNext can raise LoadLevel while the routine still
    // runs; the stars at the end must be those of the level just won.
    const int world = LoadWorld;
    const int level = LoadLevel;
    const auto banner = [this](int entry, std::string_view state) {
        if (!comboSpriteRenderer) return;
        comboSpriteRenderer->SetSpriteFrom(comboSprites, entry);
        if (auto* animator = comboSpriteRenderer->gameObject().GetComponent<engine::Animator>()) animator->Play(state);
    };
    LevelScreens::PlayClip("Interfejs Gameplay_ZVEZDA", "Zvezda iskocila");
    banner(5, "Winner tekst");
    co_await engine::Seconds{2};

    if (GameObject* holder = GameObject::Find("TOP pamfleti holder"))
        holder->transform().SetPosition({-11.30231f, 21.22584f, 4});
    LevelScreens::PlayClip("Top pamfleti");
    SoundManager::PlaySound("soundCannon");
    co_await engine::Seconds{0.8f};

    // Only narrow screens shake: 9 by 19.5 has an aspect of about 0.46 and does, 9 by 16 has about
    // 0.56 and does not.
    if (engine::Camera* view = engine::Camera::main(); view && view->aspect() <= 0.51f) {
        if (auto* shake = view->gameObject().GetComponent<engine::Animation>()) {
            // Stopping first makes the clip start from its beginning if it is already running.
            shake->Stop();
            shake->Play();
        }
    }
    co_await engine::Seconds{0.7f};

    LevelScreens::PlayClip("Interfejs Gameplay_ZVEZDA", "Zvezda se sklanja");
    co_await engine::Seconds{1};

    if (pustiPrase) LevelScreens::PlayClip("Kasica prasica");
    if (IsTurnMission()) {
        LevelScreens::PlayClip("Bonus marker", "Bonus marker izlazi");
        co_await engine::Seconds{1};
        if (GameObject* ring = GameObject::Find("Zaokruzuje anim"))
            if (auto* system = ring->GetComponent<engine::ParticleSystem>()) system->Play();
        SoundManager::PlaySound("soundZaokruzi");
        co_await engine::Seconds{1};
    }
    banner(6, "Game tekst iskace");
    co_await engine::Seconds{1};

    int preostaliPotezi = IsTimeMission() ? 0 : movesSoFar;
    // Keeps the amount left at the win for the analytics, while the loop below counts the other
    // two down. With 5 moves left, preostaliPotezi and movesSoFar can reach 0, but this stays 5.
    const int preostali2 = IsTimeMission() ? secondsSoFar : movesSoFar;
    GameObject* iksPartikl = GameObject::Find("Iks udara");
    if (IsTurnMission() && preostaliPotezi != 0) {
        const int columns = brojKolona - 1;
        const int rows = brojVrsta - 1;
        // The size checks also protect the modulo steps in the search from dividing by zero.
        while (preostaliPotezi != 0 && columns > 0 && rows > 0) {
            int randX = engine::Random::Range(0, columns);
            int randY = engine::Random::Range(0, rows);
            GemScript* picked = nullptr;
            // Starts at a random cell and wraps round, so each cell in the range is tried at most
            // once. With columns at 8 and a start at 6 the order is 6, 7, 0 and on to 5. The inner
            // loop makes a full turn over the rows when it finds nothing, so each column starts at
            // the same row.
            for (int i = 0; i < columns && !picked; ++i, randX = (randX + 1) % columns) {
                for (int j = 0; j < rows; ++j, randY = (randY + 1) % rows) {
                    GemScript* piece = PieceAt(randX, randY);
                    if (!piece || piece->markedForDestroy) continue;
                    const GemTypeEnum kind = piece->tipLoptice.gemType;
                    // Pieces that are already special are left alone, since they are fired in the
                    // next stage anyway.
                    if (kind != GemTypeEnum::Regular && kind != GemTypeEnum::Chameleon) continue;
                    picked = piece;
                    break;
                }
            }
            // With no piece to convert the count could never reach 0, and the loop would spin
            // without a wait.
            if (!picked) break;
            if (iksPartikl) {
                // On the picked piece: the search has stepped on past its cell.
                const Cell at = picked->polozajUmatrici;
                iksPartikl->transform().SetPosition({at.x, at.y, -4});
                if (auto* system = iksPartikl->GetComponent<engine::ParticleSystem>()) system->Play();
            }
            --preostaliPotezi;
            --movesSoFar;
            if (listicZaPoteze) listicZaPoteze->Play("Alarm Moves Lista");
            // Runs beside this loop, so the conversions overlap: picks come 0.15 seconds apart
            // while each conversion takes 1.5 seconds.
            StartRoutine("MarkCandy", MarkCandy(engine::Ref<GemScript>(picked)));
            SoundManager::PlaySound("soundZaokruzi");
            co_await engine::Seconds{0.15f};
        }
        // The last conversion is due about 1.35 seconds after the loop ends, so this wait lets it
        // happen before the special pieces are fired.
        co_await engine::Seconds{2};
        LevelScreens::SetText("movesText", "0");
    }

    // Each pass fires at most one special piece, waits for the board to settle and searches again
    // from the first column, because the blast and the fall can move, remove or create others. A
    // pass that finds none ends the loop.
    for (bool nothingFound = false; !nothingFound;) {
        nothingFound = true;
        for (int c = 0; c < brojKolona && nothingFound; ++c) {
            for (int r = 0; r < brojVrsta; ++r) {
                GemScript* piece = PieceAt(c, r);
                if (!piece || piece->markedForDestroy || piece->vecProverena) continue;
                if (!IsAnySpecial(piece->tipLoptice)) continue;
                nothingFound = false;
                TakeAsChainMember(*piece, 0);
                break;
            }
        }
        proveriRupe = true;
        // Both conditions are needed: the list can be empty while the check for holes is still
        // due, and that check can set more pieces moving.
        while (!brojLopticaKojeSeKrecu.empty() || proveriRupe) {
            co_await engine::Seconds{0.1f};
            co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
    }

    AnalyticsManager::LevelPassed(world, level, 1, score, preostali2, IsTimeMission());
    // Called after the last blast, so the score includes what the special pieces added. The result
    // is the value sent to the server and shown on the screen.
    const int highcore = StarAward::SaveHighScore(world, level, score);
    // The tier of this play, but never more stars than the level holds: a tier handed over stale
    // from another play must not reach the server as stars never earned.
    const int sentStars = std::min(startStars, StarAward::HeldStars(world, level));
    if (ServerManager::activeObject) ServerManager::activeObject->SetProgress(world, level, sentStars, highcore);
    engine::PrefsStore::Save();
    LevelScreens::SetText("HighScorePass", std::to_string(highcore));
    if (engine::Transform* second =
            GameObject::Find("HighScorePass") ? GameObject::Find("HighScorePass")->transform().GetChild(0) : nullptr)
        if (auto* mesh = second->gameObject().GetComponent<engine::TextMesh>()) mesh->text = std::to_string(highcore);
    LevelScreens::SetText("LEVELPass", std::to_string(GlobalLevelNumber()));
    LevelScreens::SetText("ScorePass", LanguageManager::ScoreInlineText + " " + std::to_string(score));
    LevelScreens::PlayClip("Interfejs Gameplay_Kraj win", "izlazi win");
    // The buttons answer from here on, while the star show below is still running; the back key
    // has to wait for the end of the routine.
    for (const char* button : {"ButtonRestart", "ButtonMenu", "ButtonNext"})
        Extensions::EnableCollider(Extensions::ChildOf("Interfejs Gameplay_Kraj win", button), true);
    SoundManager::PlaySound("soundPassed");
    if (engine::Camera* view = engine::Camera::main()) view->vignette = true;
    co_await engine::Seconds{1.3f};

    // Uses the stars the level holds, not this play's tier, so a weaker replay still shows the
    // best result.
    const int stars = StarAward::HeldStars(world, level);
    static constexpr const char* kClips[] = {"Dobio jednu zvezdu", "Dobio dve zvezdice", "Dobio tri zvezdice"};
    // One burst on each place lit, left to right.
    static constexpr const char* kBursts[] = {"efekti pojavila se 1zvezda", "efekti pojavila se 2zvezda",
                                              "efekti pojavila se 3zvezda"};
    // Without a star the whole show is skipped, which also keeps the clip index from becoming -1.
    if (stars > 0) {
        StarRow::Arrange("zvezda");
        for (int nth = 1; nth <= stars; ++nth)
            if (auto* star = Extensions::Find<engine::SpriteRenderer>("zvezda" + std::to_string(nth)))
                star->sprite = Zvezde3;
        LevelScreens::PlayClip("Zvezdice za kraj", kClips[stars - 1]);
        bool first = true;
        for (int place = 0; place < StarRow::kStars; ++place) {
            // The burst names go by place and not by count, so unlit places are skipped. The pause
            // comes only between bursts: three stars take 0.8 seconds, one star takes none.
            if (!StarRow::Lit(place, stars)) continue;
            if (!first) co_await engine::Seconds{0.4f};
            first = false;
            Burst(kBursts[place]);
        }
    }
    animiranjeDoKraja = true;
}

// Takes the Ref by value, so the routine has its own across the wait, and checks it afterwards
// because the piece may be gone by then.
engine::Routine InGameManager::MarkCandy(engine::Ref<GemScript> candy) {
    co_await engine::Seconds{1.5f};
    if (!candy) co_return;
    // The range gives 0 to 99, so 49 values of 100 lead to horizontal and 51 to vertical.
    if (engine::Random::Range(0, 100) > 50)
        candy->switchToSpecialHorizontal();
    else
        candy->switchToSpecialVertical();
}

void InGameManager::ContinueLoading() {
    // Raised before the load is asked for; LeaveForMap lowers the same flag on the way to the map.
    NextLevel = true;
    engine::SceneManager::LoadScene("GameScene");
}
