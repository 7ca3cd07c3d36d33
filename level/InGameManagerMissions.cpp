// The mission side of the level build: kinds, the star tier's values, moves or seconds, goal
// entries with their colours, the totals, and the one-time mission tutorials.
#include <algorithm>
#include <string>

#include "board/Gem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "level/LevelTable.h"

namespace {

// Writes a one-time tutorial key; true when it was absent (the tutorial is due).
bool FirstTimeKey(const char* key) {
    // The key is written and saved before the caller shows anything, so the question can be
    // answered with true once per key. Callers that combine it with other conditions test those
    // first, because asking already uses the tutorial up.
    if (engine::PrefsStore::HasKey(key)) return false;
    engine::PrefsStore::SetInt(key, 1);
    engine::PrefsStore::Save();
    return true;
}

// Adds up the counts of the entries, not how many entries there are: goals of 10 and 15 give 25.
// An empty list gives 0.
int SumOf(const std::vector<InGameManager::CandyForCollecting>& entries) {
    int sum = 0;
    for (const auto& entry : entries) sum += entry.number;
    return sum;
}

}  // namespace

// Sets the running count and the starting count together, so both agree until moves are spent,
// then refreshes the display. Passing movesSoFar itself makes the present count the new starting
// count.
void InGameManager::SetMoves(int moves) {
    movesSoFar = moves;
    startMoves = movesSoFar;
    ShowMoves();
}

// The counterpart of SetMoves for timed levels. It refreshes no display.
void InGameManager::SetSeconds(int seconds) {
    secondsSoFar = seconds;
    startSeconds = secondsSoFar;
}

// GoalEntries calls this for each goal that has a letter, and ReloadMissions calls it for the
// balance kinds. Balance qualifies at every tier, the collect kinds at tier 1 only. All of them
// share one key, so whichever comes first uses up the tutorial for the others too.
void InGameManager::SpecialGoalTutorial(GameTypes kind) {
    const int tier = startStars;
    if (IsBalance(kind) || (kind == GameTypes::CollectTurns && tier == 1)) {
        engine::Log::Line("333333333");
        if (engine::PrefsStore::HasKey("tutorijalSpecijalne")) return;
        engine::Log::Line("333333333");
        tutorijalNededOverride = 1;
        FirstTimeKey("tutorijalSpecijalne");
        // TutorialHandler2 is called after the override is set and the key is stored, so a later
        // goal of the same list finds the key and returns above.
        TutorialHandler2("special pieces to collect");
    } else if (kind == GameTypes::CollectTime && tier == 1 && FirstTimeKey("tutorijalSpecijalne")) {
        tutorijalNededOverride = 1;
        TutorialHandler();
    }
}

// Turns table goals into entries with random colours. The colours differ within the list and, when
// leftPan is given, from that pan as well; leftPan may be null for missions with a single list.
std::vector<InGameManager::CandyForCollecting>
InGameManager::GoalEntries(const LevelTable::GoalList& goals, GameTypes kind,
                           const std::vector<CandyForCollecting>* leftPan) {
    std::vector<CandyForCollecting> entries;
    const auto taken = [&](GemColorEnum colour) {
        const auto same = [colour](const CandyForCollecting& e) { return e.boja == colour; };
        return std::any_of(entries.begin(), entries.end(), same) ||
               (leftPan && std::any_of(leftPan->begin(), leftPan->end(), same));
    };
    for (const LevelTable::GoalEntry& goal : goals) {
        CandyForCollecting entry;
        entry.number = goal.number;
        // A goal without a letter keeps the tip that CandyForCollecting starts with.
        if (goal.letter != 0) {
            SpecialGoalTutorial(kind);
            entry.tip = goal.Tip();
        }
        // Distinct colours need an unused one; the table reader keeps lists within the colours.
        const size_t used = entries.size() + (leftPan ? leftPan->size() : 0);
        // With five colours, two entries in the left pan and one already here, used is 3 and the
        // draw repeats until it misses those three. Once used reaches the number of colours, the
        // first draw stands even if it is a duplicate; otherwise the loop could not end.
        do {
            entry.boja = Gem::RandomEnum<GemColorEnum>(0, brojRazlBoja);
        } while (used < static_cast<size_t>(std::max(brojRazlBoja, 1)) && taken(entry.boja));
        entries.push_back(entry);
    }
    return entries;
}

void InGameManager::ReadMissions(const LevelTable& table) {
    // The clamp keeps tier - 1 within 0 to 2 for the tier arrays: zero stars read as tier 1, five
    // as tier 3.
    const int tier = std::clamp(startStars, 1, 3);
    tipNivoa.clear();
    for (size_t i = 0; i < table.missions.size(); ++i) {
        // Kinds are stored in table order, and ReloadMissions later pairs them with the table's
        // missions by index.
        tipNivoa.push_back(table.missions[i].kind);
        if (i == 0) ShowMissionMeter(table.missions[i].kind);
        ReadMission(table.missions[i], tier);
    }
}

// The turn and time variants of a kind share one display. ReadMissions calls this for the first
// mission only, so a second mission switches no meter on. A display that isn't set is skipped.
void InGameManager::ShowMissionMeter(GameTypes kind) {
    const engine::Ref<engine::GameObject>* display = nullptr;
    switch (kind) {
        case GameTypes::PointsTime:
        case GameTypes::PointsTurns: display = &poeniPunjenje; break;
        case GameTypes::BringDownTime:
        case GameTypes::BringDownTurns: display = &bringDownPunjenje; break;
        case GameTypes::CollectTime:
        case GameTypes::CollectTurns: display = &collectPunjenje; break;
        case GameTypes::JellyTime:
        case GameTypes::JellyTurns: display = &jellyPunjenje; break;
        case GameTypes::RocketTurns:
        case GameTypes::RocketTime: display = &rocketPunjenje; break;
        case GameTypes::BalanceTurns:
        case GameTypes::BalanceTime: display = &balance; break;
        case GameTypes::DigTurns:
        case GameTypes::DigTime: display = &dig; break;
    }
    if (display && *display) (*display)->SetActive(true);
}

// The tier value means different things by kind: the score cap for points, the moves or seconds
// for bring-down and jelly, the level for dig. Kinds that do not spend it on moves or seconds take
// those from movesOrSeconds. The tier must already be within 1 to 3.
void InGameManager::ReadMission(const LevelTable::Mission& mission, int tier) {
    const GameTypes kind = mission.kind;
    const int at = mission.tierValue[tier - 1];
    const bool timeKind = LevelTable::IsTimeKind(kind);
    const auto movesOrSeconds = [&](int value) { timeKind ? SetSeconds(value) : SetMoves(value); };
    switch (kind) {
        case GameTypes::PointsTurns:
            levelScoreCap = static_cast<float>(at);
            SetMoves(FirstPlay(5) ? 10 : mission.movesOrSeconds);
            break;
        case GameTypes::PointsTime:
            levelScoreCap = static_cast<float>(at);
            SetSeconds(mission.movesOrSeconds);
            break;
        case GameTypes::BringDownTurns:
        case GameTypes::BringDownTime:
            bringDownNumber = mission.bringDownCount;
            startBringDown = mission.bringDownCount;
            // Added rather than assigned, so two bring-down missions of 3 and 2 leave 5 to spawn.
            // The restart has to zero it before it adds again.
            bringDownNumberToSpawn += mission.bringDownCount;
            movesOrSeconds(at);
            BuildBringDownLayer(mission);
            break;
        case GameTypes::CollectTurns:
        case GameTypes::CollectTime:
            collectCandyRegular = GoalEntries(mission.tierGoals[tier - 1], kind, nullptr);
            movesOrSeconds(mission.movesOrSeconds);
            break;
        case GameTypes::JellyTurns:
        case GameTypes::JellyTime:
            movesOrSeconds(at);
            BuildJellyLayer(mission);
            break;
        case GameTypes::RocketTurns:
        case GameTypes::RocketTime: ReadRocketMission(mission, tier); break;
        case GameTypes::BalanceTurns:
        case GameTypes::BalanceTime:
            collectCandy = GoalEntries(mission.tierGoals[tier - 1], kind, nullptr);
            // The right pan must be built after the left, because it is given the finished left
            // pan to keep its colours apart from it.
            collectCandy2 = GoalEntries(mission.tierRightPan[tier - 1], kind, &collectCandy);
            movesOrSeconds(mission.movesOrSeconds);
            if (timeKind) SetMoves(movesSoFar);
            maxBalanceGap = mission.maxBalanceGap;
            break;
        case GameTypes::DigTurns:
        case GameTypes::DigTime: ReadDigMission(mission, tier); break;
    }
}

// The entries take only their number from the table; colour and type are fixed to red and rocket,
// which is why the restart must not overwrite the type.
void InGameManager::ReadRocketMission(const LevelTable::Mission& mission, int tier) {
    collectCandyRocket.clear();
    for (const LevelTable::GoalEntry& goal : mission.tierGoals[tier - 1])
        collectCandyRocket.push_back({goal.number, GemColorEnum::Red, CollectTypeEnum::Rocket});
    if (LevelTable::IsTimeKind(mission.kind))
        SetSeconds(mission.movesOrSeconds);
    else
        SetMoves(mission.movesOrSeconds);
    if (tier == 1 && FirstTimeKey("tutorijalRakete")) {
        tutorijalNededOverride = 2;
        TutorialHandler2("rockets");
    }
    if (mission.kind == GameTypes::RocketTurns && tier == 1) {
        engine::Log::Line("collectCandyRocket finish");
        engine::Log::Line("RocketTurns finish");
    }
}

void InGameManager::ReadDigMission(const LevelTable::Mission& mission, int tier) {
    // The key is only looked up here; it is written further down, once the level and the moves or
    // seconds are set.
    const bool tutorial = tier == 1 && !engine::PrefsStore::HasKey("tutorijalDig");
    const int at = mission.tierValue[tier - 1];
    digLevel = at;
    currentDigLevel = at;
    if (LevelTable::IsTimeKind(mission.kind))
        SetSeconds(mission.movesOrSeconds);
    else
        SetMoves(FirstPlay(5) ? 10 : mission.movesOrSeconds);
    firstRow = mission.firstRow;
    if (tutorial) {
        tutorijalNededOverride = 4;
        // Called for its write; the result is known, since the lookup above found no key.
        FirstTimeKey("tutorijalDig");
        TutorialHandler2("dig");
    }
}

// Needs the goal lists that ReadMissions fills. Collect and balance share totalCollect, so if a
// level had both, the later mission's sum would stand. The totals are kept apart from the so-far
// values because the restart copies them back.
void InGameManager::MissionTotals() {
    for (GameTypes kind : tipNivoa) {
        if (IsCollect(kind)) {
            totalCollect = SumOf(collectCandyRegular);
            totalSoFar = totalCollect;
        } else if (IsBalance(kind)) {
            totalCollect = 0;
            if (!engine::PrefsStore::HasKey("tutorijalBalance")) {
                engine::Log::Line("333333333");
                tutorijalNededOverride = 3;
                FirstTimeKey("tutorijalBalance");
                TutorialHandler2("balance");
            }
            // Both pans count towards one total: 5 and 10 on the left with 8 on the right make 23.
            totalCollect = SumOf(collectCandy) + SumOf(collectCandy2);
            EnableScale();
            totalSoFar = totalCollect;
        } else if (IsRocket(kind)) {
            totalRocket = SumOf(collectCandyRocket);
            totalSoFarRocket = totalRocket;
        }
    }
}
