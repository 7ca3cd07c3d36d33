/*
 * Stores the outcome of a won level: its stars, the opening of the next level and the best score.
 * Award moves the stored star value up by at most one step per call and tells the caller what to
 * show. The world's three-star key decides whether second and third stars can be earned; it is set
 * when the world's last level gets its first star.
 */
#include "levelflow/StarAward.h"

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "services/AnalyticsManager.h"
#include "services/ServerManager.h"

using engine::PrefsStore;

StarAward::Result StarAward::Award(int world, int level, int startStars, bool tutorial) {
    Result result;
    const std::string key = ProgressKeys::StarKey(world, level);
    const std::string threeStar = ProgressKeys::ThreeStarKey(world);
    // A missing key also reads as 0, which is why starKeyExists is tested separately before
    // anything is written.
    const int s = PrefsStore::GetInt(key, 0);
    if (s < -1 || s > 3) engine::Log::Write("level ", world, "-", level, ": ", key, " holds ", s, ", outside 0 to 3");
    // Once the three-star key exists, a stored 2 with startStars 3 gives true, while a stored 3,
    // or a value equal to startStars, gives false unless tutorial is set.
    result.pustiPrase = tutorial || s == 0 || s == -1 || (PrefsStore::HasKey(threeStar) && s != 3 && s != startStars);
    if (result.pustiPrase) AnalyticsManager::NewStar(world, level, startStars);
    result.starKeyExists = PrefsStore::HasKey(key);
    if (!result.starKeyExists) return result;
    if (s != 0 && PrefsStore::HasKey(threeStar)) {
        // Testing 2 to 3 before 1 to 2 keeps one call from climbing twice: a stored 1 with
        // startStars 3 becomes 2 now and 3 on the next such win.
        if (PrefsStore::GetInt(key, 0) == 2 && startStars == 3) {
            PrefsStore::SetInt(key, 3);
            PrefsStore::Save();
        }
        // The second star is earned at tier 2; a stale tier of 1 earns nothing.
        if (PrefsStore::GetInt(key, 0) == 1 && startStars >= 2) {
            result.showNextStar = true;
            PrefsStore::SetInt(key, 2);
            PrefsStore::Save();
        }
    } else if (s == 0) {
        // The first win stores 1 whatever startStars is; higher stars need later wins.
        PrefsStore::SetInt(key, 1);
        PrefsStore::Save();
        // The last level has no successor in its world, so it sets the world's three-star key
        // instead of opening a level.
        if (level == ProgressKeys::kLevelsPerWorld) {
            PrefsStore::SetInt(threeStar, 1);
            PrefsStore::Save();
        } else {
            // A next level that already holds stars (downloaded progress) keeps them.
            const std::string next = ProgressKeys::StarKey(world, level + 1);
            if (!PrefsStore::HasKey(next)) PrefsStore::SetInt(next, 0);
            if (ServerManager::activeObject) ServerManager::activeObject->SetProgress(world, level + 1, 0, 0);
            PrefsStore::Save();
        }
    }
    return result;
}

// Returns the best score after the update: with 500 held, 300 returns 500 and 700 returns 700. An
// equal score writes nothing.
int StarAward::SaveHighScore(int world, int level, int score) {
    const std::string key = ProgressKeys::HighScoreKey(world, level);
    const int best = PrefsStore::GetInt(key, 0);
    if (best < 0) engine::Log::Write("level ", world, "-", level, ": ", key, " holds ", best, ", below 0");
    if (score > best) PrefsStore::SetInt(key, score);
    return PrefsStore::GetInt(key, 0);
}

// A missing key, -1 or a value above 3 counts as 0, so callers get 0 to 3.
int StarAward::HeldStars(int world, int level) {
    const int stars = PrefsStore::GetInt(ProgressKeys::StarKey(world, level), 0);
    return stars >= 1 && stars <= 3 ? stars : 0;
}
