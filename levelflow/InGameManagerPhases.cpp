// The board's phase machine: each flagged phase runs once no piece moves; when the board rests
// after a move the end of move checks for a win or a fail, raises the settle event, gives the
// move back and shows the praise; watchdogs repair a moving list or a bomb count that stalls.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

constexpr int kStallFrames = 90;
constexpr int kLoopPasses = 20;

}  // namespace

void InGameManager::BoardTick() {
    if (brojRazlBoja < 1 || brojRazlBoja > 8) brojRazlBoja = 6;
    if (potrebanBrZaLanac < 3) potrebanBrZaLanac = 3;
    const auto& moving = brojLopticaKojeSeKrecu;
    if (!oneMove && !skipOnce && moving.empty() && proveriRupe) {
        if (killBomb) {
            NadjiBombe();
        } else if (popuniTabluBezPoteza >= kLoopPasses) {
            killedByLoop = true;
            AnimiranjeKrajaFail();
        } else {
            PopuniTablu2();
        }
    }
    if (moving.empty() && proveriLance) PronadjiLance();
    if (moving.empty() && proveriLanceSmall) {
        skipOnce = false;
        PronadjiLanceSmall(objectToCheck1, objectToCheck2);
    }
    if (moving.empty() && !proveriLanceSmall && !proveriRupe && !proveriLance && checkForMoves) checkForAvaiableMoves();
    if (moving.empty() && !proveriLanceSmall && !proveriRupe && !proveriLance && !checkForMoves) {
        if (aktivneBombe == 0)
            EndOfMoveStep();
        else if (!killBomb)
            BombWatchdog();
    }
}

void InGameManager::EndOfMoveStep() {
    if (!endOfGame) {
        if (!paused) {
            const bool turns = IsTurnMission();
            // The order of these tests is the rule, so two branches may do the same.
            if (tutorijalOnThisLevel && movesSoFar == 0) {  // NOLINT(bugprone-branch-clone)
                ProveriPobedu();
            } else if (ProveriPobedu() && static_cast<float>(score) >= levelScoreCap &&
                       LevelTypeContainsAny({GameTypes::PointsTurns, GameTypes::PointsTime}) && !tutorijalOnThisLevel) {
                // Won on points.
            } else if (ProveriPobedu() && bringDownNumber <= 0 &&
                       LevelTypeContainsAny({GameTypes::BringDownTurns, GameTypes::BringDownTime}) && !restarting) {
                ProveriPobedu();
            } else if (movesSoFar == 0 && turns) {
                if (IsDigMission() && CheckFirstRow() && !restarting)
                    DigStep();
                else
                    AnimiranjeKrajaFail();
            } else if (CheckBalance()) {
                SettledMove();
            } else {
                vagicaFail = true;
                AnimiranjeKrajaFail();
            }
            if (!endOfGame) ShowPraise(pointsInTurn);
        }
        comboMultiplier = 1;
    }
    ContagiousSpread();
    pointsInTurn = 0;
}

void InGameManager::SettledMove() {
    if (IsDigMission() && CheckFirstRow() && !restarting) DigStep();
    if (EndOfMoveRocket.size() > 0 && !rocketEndMove && !animatingMovement) EndOfMoveRocket.Raise();
    if (!rocketEndMove) {
        rocketEndMove = true;
        if (rocketRate != 0) {
            Invoke("EndOfmoveRocket", 0.3f);
            proveriLance = false;
            checkForMoves = false;
            return;
        }
    }
    potezDozvoljen = true;
}

void InGameManager::DigStep() {
    --currentDigLevel;
    StartRoutine("AnimDrill");
    SetMissionText();
    if (currentDigLevel != 0) {
        MoveTableUp();
        potezDozvoljen = false;
        animatingMovement = true;
    } else {
        ProveriPobedu();
    }
}

void InGameManager::ContagiousSpread() {
    if (foundContagious || IsDigMission()) {
        foundContagious = false;
        for (int c = 0; c < brojKolona && !foundContagious; ++c) {
            for (int r = 0; r < brojVrsta; ++r) {
                const GemScript* piece = PieceAt(c, r);
                if (piece && !piece->markedForDestroy && piece->tipLoptice.gemType == GemTypeEnum::Contagious) {
                    foundContagious = true;
                    break;
                }
            }
        }
    }
    if (!destroyedContagious && foundContagious && !onlyOnce) {
        onlyOnce = true;
        InicirajNovu();
    }
}

void InGameManager::BombWatchdog() {
    if (previousBomb == 0) {
        previousBomb = static_cast<float>(aktivneBombe);
        reapeatB = 0;
    }
    if (previousBomb != static_cast<float>(aktivneBombe)) {
        reapeatB = 0;
        previousBomb = static_cast<float>(aktivneBombe);
        return;
    }
    if (++reapeatB != kStallFrames) return;
    // Re-armed after firing, so a later stall with the same count is caught too.
    reapeatB = 0;
    if (!SecondStageBombLeft()) {
        // Nothing left to explode: the count would hold the move forever.
        engine::Log::Write("aktivneBombe ", aktivneBombe, " with no bomb left to explode");
        aktivneBombe = 0;
        return;
    }
    killBomb = true;
    NadjiBombe();
}

bool InGameManager::SecondStageBombLeft() const {
    for (int c = 0; c < brojKolona; ++c)
        for (int r = 0; r < brojVrsta; ++r)
            if (const GemScript* piece = PieceAt(c, r); piece && !piece->markedForDestroy &&
                                                        piece->tipLoptice.gemType == GemTypeEnum::Bomb &&
                                                        piece->bombCounter == 0)
                return true;
    return false;
}

void InGameManager::MovingListWatchdog() {
    const auto count = static_cast<float>(brojLopticaKojeSeKrecu.size());
    if (count == 0) {
        previousLoptice = 0;
        reapeat = 0;
        return;
    }
    if (shuffling) {
        if (engine::Time::time > shufflingStart + 7 && shufflingStart != 0) {
            shuffling = false;
            shufflingStart = 0;
        }
        return;
    }
    if (previousLoptice == 0) {
        previousLoptice = count;
        reapeat = 0;
    }
    if (previousLoptice == count) {
        ++reapeat;
    } else {
        reapeat = 0;
        previousLoptice = count;
    }
    if (reapeat == kStallFrames) CheckLopticeKojeSeKrecu();
}
