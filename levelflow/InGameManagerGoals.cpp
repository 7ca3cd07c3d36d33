// Mission counters: pieces counted against the goal lists (with or without their flight to the
// goal figure), bring-down arrivals, jelly layers, and the win test.
#include <algorithm>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "level/InGameManager.h"
#include "levelflow/GoalMeter.h"
#include "pieces/GemScript.h"

using Entries = std::vector<InGameManager::CandyForCollecting>;

namespace {

// An All entry takes its colour; any other takes a piece whose kind name is part of its own.
bool Takes(const InGameManager::CandyForCollecting& entry, const GemScript& gem) {
    if (entry.tip == CollectTypeEnum::All) return gem.tipLoptice.gemColor == entry.boja;
    const std::string_view kind = ToString(gem.tipLoptice.gemType);
    // An empty kind name has to be ruled out first, since searching for an empty string succeeds
    // in any text and the entry would take every piece.
    return !kind.empty() && ToString(entry.tip).find(kind) != std::string_view::npos;
}

}  // namespace

// Prepares the visual for BEZI: its clip is stopped so that it doesn't compete for the transform.
void InGameManager::SendToGoal(engine::GameObject& visual) {
    if (auto* animation = visual.GetComponent<engine::Animation>()) animation->Stop();
    if (auto* renderer = visual.GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = 2;
    visual.transform().localScale = {1, 1, 1};
    // Detached from the gem, the visual outlives it; CountPiece destroys the gem straight after
    // this call for colour entries.
    visual.transform().SetParent(nullptr);
    StartRoutine("BEZI", engine::Ref<engine::GameObject>(&visual));
}

// Takes the piece off the lists of the goal kinds this level has, then refreshes the text and
// tests for a win. With fly false only the counters change and no visual is sent off.
void InGameManager::CountPiece(GemScript& gem, bool fly) {
    if (endOfGame) return;
    const auto count = [&](Entries& entries, int& total) {
        for (CandyForCollecting& entry : entries) {
            // A filled entry is skipped, so entry and total fall together. There is no break after
            // a match: a piece lowers each open entry that takes it.
            if (entry.number < 1 || !Takes(entry, gem)) continue;
            const bool byKind = entry.tip != CollectTypeEnum::All;
            if (fly && gem.transform().childCount() > 0) {
                engine::GameObject& visual = gem.transform().GetChild(0)->gameObject();
                // A colour match sends the visual off and destroys the gem here. A kind match
                // leaves the gem's object alone, and a bomb is counted without a flight.
                if (!byKind) {
                    SendToGoal(visual);
                    engine::Destroy(&gem.gameObject());
                } else if (gem.tipLoptice.gemType != GemTypeEnum::Bomb) {
                    SendToGoal(visual);
                }
            }
            if (byKind) engine::Log::Line("iii");
            // The counters fall at once, while the visual is still flying; the meter follows later
            // through DodajUTeglu.
            --entry.number;
            --total;
        }
    };
    if (LevelTypeContainsAny({GameTypes::CollectTime, GameTypes::CollectTurns})) count(collectCandyRegular, totalSoFar);
    if (LevelTypeContainsAny({GameTypes::RocketTurns, GameTypes::RocketTime}))
        count(collectCandyRocket, totalSoFarRocket);
    if (LevelTypeContainsAny({GameTypes::BalanceTurns, GameTypes::BalanceTime})) {
        // Both balance lists draw on the one total, totalSoFar.
        count(collectCandy, totalSoFar);
        count(collectCandy2, totalSoFar);
    }
    SetMissionText();
    if (totalSoFar <= 0 && !endOfGame) ProveriPobedu();
    // endOfGame is read again because the test just above may have ended the level.
    if (totalSoFarRocket <= 0 && !endOfGame) ProveriPobedu();
}

void InGameManager::CollectStuff(GemScript* gem) {
    if (gem) CountPiece(*gem, true);
}

void InGameManager::CollectStuff2(GemScript* gem) {
    if (gem) CountPiece(*gem, false);
}

void InGameManager::BringDownStuff(GemScript* gem) {
    if (endOfGame || !gem) return;
    --bringDownNumber;
    --bringDownOnScreen;
    SetMissionText();
    // More pieces can arrive than the goal asks for, taking bringDownNumber below 0, so the share
    // is clamped to 0 to 1 for the meter.
    if (bringDownPunjenje && bringDownPunjenje->activeInHierarchy())
        GoalMeter::Show(1, std::clamp(GoalMeter::Share(startBringDown, bringDownNumber), 0.0f, 1.0f));
    // The first arrival asks for a chain scan; if one is already pending, a board fill is asked
    // for instead. BoardTick acts on both flags once no piece moves.
    if (proveriLance)
        proveriRupe = true;
    else
        proveriLance = true;
    // A rocket directly above the arrived piece asks for the fill in any case.
    const GemScript* above = PieceAt(gem->polozajUmatrici + Cell{0, 1});
    if (above && above->tipLoptice.gemType == GemTypeEnum::Rocket) proveriRupe = true;
    if (bringDownNumber < 1 && !endOfGame) StartRoutine("WaitForEndBringDown");
}

// Holds the win test back until no piece moves and no fill is pending, looking again after at
// least 0.1 s each time.
engine::Routine InGameManager::WaitForEndBringDown() {
    co_await engine::Seconds{0.1f};
    while (!brojLopticaKojeSeKrecu.empty() || proveriRupe) {
        co_await engine::Seconds{0.1f};
        co_await engine::NextFrame{};
    }
    ProveriPobedu();
}

void InGameManager::BreakJelly(Cell pozition) { StartRoutine("BreakStuff", BreakStuff(pozition)); }

engine::Routine InGameManager::BreakStuff(Cell pozition) {
    co_await engine::NextFrame{};
    const int x = static_cast<int>(pozition.x);
    const int y = static_cast<int>(pozition.y);
    // The bounds come first, since x picks the column whose height y is tested against; a cell off
    // the board ends the routine with nothing counted.
    if (x < 0 || y < 0 || x >= static_cast<int>(jellyMatrica.size()) || y >= static_cast<int>(jellyMatrica[x].size()))
        co_return;
    GemScript* layer = jellyMatrica[x][y].get();
    if (!layer) co_return;
    if (bljesakKamenPuca) {
        bljesakKamenPuca->transform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
        bljesakKamenPuca->Play();
    }
    // totalJelly counts layers, not cells: a cell with two layers lowers it by 1 on each of two
    // hits.
    --totalJelly;
    SetMissionText();
    if (layer->tipLoptice.gemType == GemTypeEnum::Jelly) {
        if (jellyPunjenje && jellyPunjenje->activeInHierarchy())
            GoalMeter::Show(1, GoalMeter::Share(startJelly, totalJelly));
        if (totalJelly <= 0) ProveriPobedu();
        engine::Destroy(&layer->gameObject());
        jellyMatrica[x][y] = nullptr;
    } else {
        // The upper layer turns into plain jelly in place, so the next hit on this cell takes the
        // branch that removes it.
        layer->tipLoptice.gemType = GemTypeEnum::Jelly;
        if (layer->sprtRenderer) layer->sprtRenderer->sprite = jelly;
    }
}

bool InGameManager::MissionMet(GameTypes kind) const {
    switch (kind) {
        case GameTypes::PointsTime:
        // Points are the one goal that counts up to a cap; the others count down to 0.
        case GameTypes::PointsTurns: return static_cast<float>(score) >= levelScoreCap;
        case GameTypes::BringDownTime:
        case GameTypes::BringDownTurns: return bringDownNumber <= 0;
        case GameTypes::CollectTime:
        case GameTypes::CollectTurns:
        case GameTypes::BalanceTurns:
        case GameTypes::BalanceTime: return totalSoFar <= 0;
        case GameTypes::JellyTime:
        case GameTypes::JellyTurns: return totalJelly <= 0;
        case GameTypes::RocketTurns:
        case GameTypes::RocketTime: return totalSoFarRocket <= 0;
        case GameTypes::DigTurns:
        case GameTypes::DigTime: return currentDigLevel <= 0;
    }
    // A kind the switch doesn't name counts as met and can't block the win.
    return true;
}

// Returns true only when this call starts the win, which needs all missions met. An empty mission
// list leaves nothing unmet and wins too.
bool InGameManager::ProveriPobedu() {
    if (endOfGame || restarting) return false;
    const int missions = std::min(numberOfMissions, static_cast<int>(tipNivoa.size()));
    for (int i = 0; i < missions; ++i) {
        // A tutorial level with no moves left is won without testing the remaining missions.
        if (tutorijalOnThisLevel && movesSoFar == 0) break;
        const GameTypes kind = tipNivoa[static_cast<size_t>(i)];
        // With moves left, a tutorial on points isn't won even at the cap; the win waits for the
        // last move.
        if (kind == GameTypes::PointsTurns && tutorijalOnThisLevel && static_cast<float>(score) >= levelScoreCap)
            return false;
        if (!MissionMet(kind)) return false;
    }
    // The countdown is stopped and hidden before the win animation starts, so it doesn't run on
    // beneath it.
    StopRoutine("gameCountDown");
    if (engine::GameObject* countdown = engine::GameObject::Find("Odbrojavanje"))
        if (auto* renderer = countdown->GetComponent<engine::Renderer>()) renderer->enabled = false;
    AnimiranjeKrajaPobeda();
    return true;
}
