// The booster buttons beside the board: the reshuffle (once per move), the hammer (armed while
// the wallet holds its price, charged at the hit) and the make-special booster (one colour bomb
// at a time). Each is paid through the wallet; a short wallet opens the coin shop.
#include <string_view>

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/ShopPopups.h"
#include "pieces/GemScript.h"
#include "services/AnalyticsManager.h"
#include "services/CoinManager.h"

using Kind = GemTypeEnum;

namespace {

constexpr int kShufflePrice = 50;
constexpr int kHammerPrice = 200;
constexpr int kMakeSpecialPrice = 110;
constexpr float kHammerDelay = 0.3f;

}  // namespace

// An armed hammer counts as busy, so the other two boosters cannot be bought until it has struck
// or been put away.
bool InGameManager::BoostersIdle() const { return !shuffling && potezDozvoljen && !endOfGame && !killSwitch; }

void InGameManager::PlayAim(std::string_view clipOfChoice, std::string_view clipOfAim) {
    LevelScreens::PlayState("Izabrao snajper 1", clipOfChoice);
    LevelScreens::PlayState("snajperNisan", clipOfAim);
}

void InGameManager::ShuffleButton() {
    if (shuffleInThisMove || !BoostersIdle()) return;
    // Payment comes before any change of state, so a refused purchase leaves the board and the
    // button as they were.
    if (!CoinManager::ReduceCoins(kShufflePrice)) {
        Popups().OpenCoinShop();
        return;
    }
    oneMove = false;
    AnalyticsManager::KupioMoc(LoadWorld, LoadLevel, "Shuffle");
    StartRoutine("ShuffleBoard");
    // Blocks a second reshuffle through the check at the top of this method until the flag is
    // cleared again.
    shuffleInThisMove = true;
    ShowBoosterButton(HolderShuffle, shuffleUnactiveSprite, false);
}

void InGameManager::KillOneButton() {
    // The conditions of BoostersIdle are written out because an armed hammer needs its own branch:
    // a second press puts it away. That branch asks for nothing but killSwitch, so it also works
    // while moves are locked or the game has ended.
    if (!shuffling && potezDozvoljen && !killSwitch && !endOfGame) {
        // The wallet is only compared here: 200 coins arm the hammer and 199 open the shop.
        // Nothing is taken yet, so putting the hammer away needs no refund.
        if (CoinManager::coins < kHammerPrice) {
            Popups().OpenCoinShop();
            return;
        }
        AnalyticsManager::KupioMoc(LoadWorld, LoadLevel, "Sniper");
        SoundManager::PlaySound("soundPowerTargerChoose");
        killSwitch = true;
        ShowBoosterButton(HolderKill, killUnactiveSprite, true);
        PlayAim("Snajper", "Snajper zrak");
    } else if (killSwitch) {
        killSwitch = false;
        ShowBoosterButton(HolderKill, killActiveSprite, true);
        PlayAim("New State", "New State");
    }
}

void InGameManager::KillOneHit(engine::Ref<engine::GameObject> hit) {
    GemScript* piece = hit ? hit->GetComponent<GemScript>() : nullptr;
    if (!piece || !killSwitch) return;
    const Kind kind = piece->tipLoptice.gemType;
    // These kinds cannot be struck. The hammer stays armed and unpaid, so another piece can still
    // be chosen.
    if (kind == Kind::Dead || kind == Kind::DeadMoveThrough || kind == Kind::DropDown) return;
    HammerBreaksLayer(*piece);
    // The delayed call is made by name and takes no argument, so the struck object is remembered
    // here before it is queued.
    zapamcenKlik = hit;
    Invoke("OdlozeniKill", kHammerDelay);
    if (IsJellyMission()) {
        BreakJelly(piece->polozajUmatrici);
        BreakJelly(piece->polozajUmatrici);
    }
    // Moves are locked before killSwitch is cleared below, so BoostersIdle stays false after the
    // hit until moves are allowed again.
    potezDozvoljen = false;
    // The wallet may have fallen below the price since arming: the hit goes on uncharged.
    if (!CoinManager::ReduceCoins(kHammerPrice)) engine::Log::Write("hammer hit with too few coins: not charged");
    killSwitch = false;
    oneMove = false;
    SoundManager::PlaySound("soundPowerTargerFire");
    ShowBoosterButton(HolderKill, killActiveSprite, true);
    PlayAim("New State", "New State");
    if (engine::GameObject* hammer = engine::GameObject::Find("Cekic HolderGlavni"))
        hammer->transform().SetPosition({piece->targetPolozajUmatrici.x, piece->targetPolozajUmatrici.y, -3});
    LevelScreens::PlayState("Cekic", "Cekic Udara");
    // Ends the aiming sound that KillOneButton started when the hammer was armed.
    if (SoundManager::soundOn)
        if (auto* choose = Extensions::Find<engine::AudioSource>("soundPowerTargerChoose")) choose->Stop();
    proveriRupe = true;
}

GemScript* InGameManager::MakeSpecialPick() const {
    // An empty board has no piece to offer, and its zero size would make the remainders below
    // divide by zero.
    if (brojKolona < 1 || brojVrsta < 1) return nullptr;
    const int c = engine::Random::Range(0, brojKolona);
    const int r = engine::Random::Range(0, brojVrsta);
    // The search starts at a random cell and wraps round, so each cell is looked at once and null
    // means that no piece qualifies. With 8 columns and c = 6 the order is 6, 7, 0 and on to 5.
    // The first match wins, so a piece that follows a run of unsuitable cells is picked more often
    // than others.
    for (int i = 0; i < brojKolona; ++i)
        for (int j = 0; j < brojVrsta; ++j)
            if (GemScript* piece = LivePieceAt((c + i) % brojKolona, (r + j) % brojVrsta);
                piece && piece->tipLoptice.CanBeTurnedIntoSpecial())
                return piece;
    return nullptr;
}

void InGameManager::MakeButton() {
    if (!BoostersIdle()) return;
    if (AnyLivePiece([](const GemScript& piece) { return piece.tipLoptice.gemType == Kind::SpecialSuper; })) return;
    // Nothing to turn: nothing is charged either.
    GemScript* piece = MakeSpecialPick();
    if (!piece) return;
    if (!CoinManager::ReduceCoins(kMakeSpecialPrice)) {
        Popups().OpenCoinShop();
        return;
    }
    // Each return above leaves the board unchanged; from here on the booster is paid for and the
    // chosen piece is turned.
    oneMove = false;
    AnalyticsManager::KupioMoc(LoadWorld, LoadLevel, "MakeSpecial");
    SoundManager::PlaySound("soundPowerMake");
    piece->switchToSpecial2();
    if (engine::GameObject* marker = engine::GameObject::Find("Kupio specijalku"))
        marker->transform().SetPosition({piece->polozajUmatrici.x, piece->polozajUmatrici.y, 1});
    if (engine::GameObject* super = engine::GameObject::Find("Super"))
        if (auto* animation = super->GetComponent<engine::Animation>()) animation->Play();
    ShowBoosterButton(HolderMake, makeUnactiveSprite, false);
}
