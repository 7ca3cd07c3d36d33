// The board's phase machine: each flagged phase runs once no piece moves; when the board rests
// after a move the end of move checks for a win or a fail, raises the settle event, gives the
// move back and shows the praise banner of the move's points.
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

constexpr int kLoopPasses = 20;

// Praise banners by the points of a move: 201, 451, 1001 and 2001 points and up; -1 for none.
int PraiseIndex(int points) {
    if (points >= 2001) return 3;
    if (points >= 1001) return 2;
    if (points >= 451) return 1;
    if (points >= 201) return 0;
    return -1;
}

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
    // A rocket cleared while its explosion was due takes the explosion's routine with it: one that
    // had not gone off yet goes with it, one that had leaves the fail it began to the level.
    if (readyToFinish && !finishingRocket) {
        if (endRocketGame) {
            AnimiranjeKrajaFail();
            return;
        }
        readyToFinish = false;
    }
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
    // No move until the rocket spawn has handed the board back: a swap meanwhile would have its
    // cascade cut into by the spawn's chain scan.
    if (IsInvoking("EndOfmoveRocket")) return;
    // A reshuffle or a restart rests in its first frames too; each gives the move back itself.
    if (shuffling || restarting) return;
    potezDozvoljen = true;
}

void InGameManager::ContagiousSpread() {
    if (foundContagious || IsDigMission()) {
        foundContagious =
            AnyLivePiece([](const GemScript& piece) { return piece.tipLoptice.gemType == GemTypeEnum::Contagious; });
    }
    if (!destroyedContagious && foundContagious && !onlyOnce) {
        onlyOnce = true;
        InicirajNovu();
    }
}

void InGameManager::ShowPraise(int points) {
    const int index = PraiseIndex(points);
    if (index < 0) return;
    if (comboSpriteRenderer) {
        comboSpriteRenderer->SetSpriteFrom(comboSprites, index);
        if (auto* animator = comboSpriteRenderer->gameObject().GetComponent<engine::Animator>())
            animator->Play("Game tekst iskace");
    }
    if (index < 3) return;
    if (engine::GameObject* holder = engine::GameObject::Find("TOP pamfleti holder"))
        holder->transform().SetPosition({-11.30231f, 21.22584f, 4});
    if (engine::GameObject* confetti = engine::GameObject::Find("Top pamfleti"))
        if (auto* animation = confetti->GetComponent<engine::Animation>()) animation->Play();
}

void InGameManager::DozvoliPotez() {
    potezDozvoljen = true;
    comboMultiplier = 1;
    ShowPraise(pointsInTurn);
    pointsInTurn = 0;
}
