/*
 * Turns randomly drawn regular pieces on the rocket positions into rockets after a settled move,
 * at a rate that grows as the level goes on, then hands the board back to the phase machine for a
 * chain scan and a move check.
 */
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

void InGameManager::EndOfmoveRocket() {
    // Not into the pieces of a reshuffle: the spawn waits until they are dealt.
    if (shuffling) {
        Invoke("EndOfmoveRocket", 0.3f);
        return;
    }
    if (rocketRate != 0 && setRocket) {
        engine::Log::Write("0###", rocketRate, "###", speedUpRocket);
        rocketTurnHelper = !rocketTurnHelper;
        speedUpRocket += 0.1f;
        std::vector<Cell> candidates = rocketPositions;
        // From 0 this takes about ten spawns, and each time the rate rises by half a rocket.
        if (speedUpRocket > 1) {
            speedUpRocket = 0;
            rocketRate += 0.5f;
        }
        // Floor and ceiling of a fractional rate take turns.
        const float limit = rocketTurnHelper ? std::floor(rocketRate) : rocketRate;
        int placed = 0;
        while (static_cast<float>(placed) < limit && !candidates.empty()) {
            const auto drawn = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
            const Cell cell = candidates[drawn];
            // Each draw leaves the list, so no cell comes up twice and the loop ends even when no
            // candidate fits.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(drawn));
            if (cell.x <= -1 || cell.y <= -1) continue;
            GemScript* piece = LivePieceAt(cell);
            if (!piece || piece->tipLoptice.gemType != GemTypeEnum::Regular) continue;
            piece->SwitchToRocket();
            ++placed;
        }
    }
    // SettledMove cleared both flags before scheduling this, so they are set even when nothing was
    // spawned.
    checkForMoves = true;
    setRocket = false;
    engine::Log::Line("check");
    proveriLance = true;
    readyToFall = true;
}
