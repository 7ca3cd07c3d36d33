// The dig mission: a move that leaves the marked row without stones digs one level: the drill
// loses armour, and unless that was the last level the board scrolls up one row, the top row
// leaving it and a new bottom row coming in from the level's dig rows.
#include <cctype>
#include <cmath>
#include <string>

#include "board/Gem.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "levelflow/LevelScreens.h"
#include "pieces/GemScript.h"

namespace {

constexpr int kTimeBonusSeconds = 15;
constexpr int kTimeBonusSprite = 7;
constexpr std::string_view kMessageState = "Game tekst iskace";
constexpr std::string_view kPlateClip = "Armor otpada";
// World units per second: a backdrop that rises one full row of 1 unit takes about 0.1 seconds.
constexpr float kScrollSpeed = 10;
// Compared with t in AnimirajMrtvu, which adds up deltaTime times kScrollSpeed, so this is a
// distance risen and not a time in seconds.
constexpr float kNewRowShowsAfter = 0.15f;
constexpr float kTopRowRise = 0.78f;
// A countdown bomb of a dig row written without its digits counts down from this.
constexpr int kUnwrittenCountdown = 10;

bool IsStone(GemTypeEnum kind) {
    return kind == GemTypeEnum::Stone || kind == GemTypeEnum::Stone2 || kind == GemTypeEnum::Stone3;
}

engine::GameObject* Backdrop(int column, int row) {
    return engine::GameObject::Find("DeadHolder" + std::to_string(InGameManager::DeadHolderIndex(column, row)));
}

void ShowBackdrop(engine::GameObject* backdrop, bool shown) {
    if (auto* renderer = Extensions::Get<engine::SpriteRenderer>(backdrop)) renderer->enabled = shown;
}

// The armour plate of one of the drill's holders; none when the drill has no such holder.
engine::GameObject* Plate(const engine::GameObject& drill, int holder) {
    const engine::Transform& parts = drill.transform();
    if (holder < 0 || holder >= parts.childCount()) return nullptr;
    const engine::Transform* slot = parts.GetChild(holder);
    return slot->childCount() > 0 ? &slot->GetChild(0)->gameObject() : nullptr;
}

// A plate without a sprite renderer counts as not shown.
bool PlateShown(const engine::GameObject* plate) {
    const auto* renderer = Extensions::Get<engine::SpriteRenderer>(plate);
    return renderer && renderer->enabled;
}

}  // namespace

// An empty cell and a stone already marked for destruction both count as cleared, so the row can
// pass before its last stones have left the board.
bool InGameManager::CheckFirstRow() const {
    for (int column = 0; column < brojKolona; ++column) {
        const GemScript* piece = PieceAt(column, firstRow);
        if (piece && !piece->markedForDestroy && IsStone(piece->tipLoptice.gemType)) return false;
    }
    return true;
}

void InGameManager::DigStep() {
    // Every level is dug: nothing is left for the drill to show or the board to scroll to.
    if (currentDigLevel <= 0) return;
    // AnimDrill derives its plate from the lowered count. Going from 2 to 1 scrolls the board,
    // while going from 1 to 0 skips the scroll and goes to the win check.
    --currentDigLevel;
    StartRoutine("AnimDrill");
    SetMissionText();
    if (currentDigLevel != 0) {
        MoveTableUp();
        potezDozvoljen = false;
        // FrameStep returns at once while this is set, so neither the pointer nor the board's
        // phases touch rows in motion. AnimateTableUp clears it after its waits.
        animatingMovement = true;
    } else {
        ProveriPobedu();
    }
}

void InGameManager::MoveTableUp() {
    if (IsTimeMission()) {
        secondsSoFar += kTimeBonusSeconds;
        if (comboSpriteRenderer) comboSpriteRenderer->SetSpriteFrom(comboSprites, kTimeBonusSprite);
        StartRoutine("QueueMessage");
    }
    StartRoutine("AnimateTableUp");
}

// Polls every half second until the animator has left the message state, so a new message does not
// cut off one still playing. It gives up when the renderer or its animator is gone.
engine::Routine InGameManager::QueueMessage() {
    if (!comboSpriteRenderer) co_return;
    for (;;) {
        // The renderer is tested on each pass, since it may have been destroyed during the wait.
        auto* animator = comboSpriteRenderer ? Extensions::Animator(&comboSpriteRenderer->gameObject()) : nullptr;
        if (!animator) co_return;
        if (!animator->GetCurrentAnimatorStateInfo(0).IsName(kMessageState)) {
            animator->Play(kMessageState);
            co_return;
        }
        co_await engine::Seconds{0.5f};
    }
}

engine::Routine InGameManager::AnimateTableUp() {
    co_await engine::NextFrame{};
    // The top row goes first, so each piece moves into a row whose own piece has already been told
    // to move on. From the bottom up, a piece would be sent to a cell still taken.
    for (int row = brojVrsta - 1; row >= 0; --row) {
        for (int column = 0; column < brojKolona; ++column) {
            GemScript* piece = PieceAt(column, row);
            if (!piece) continue;
            // The backdrop routine gets the row the piece is leaving, so it must be given before
            // MoveFieldUp.
            if (rotateDeadDig && piece->tipLoptice.IsDead()) StartRoutine("AnimirajMrtvu", AnimirajMrtvu(column, row));
            piece->MoveFieldUp();
        }
    }
    NapraviNovRed();
    co_await engine::Seconds{0.4f};
    animatingMovement = false;
    // A cell the scroll left empty is filled before the scan for the chains the scroll made.
    proveriRupe = true;
    proveriLance = true;
}

// A dig row is text with three characters per column: a letter for the kind, then two places for a
// bomb's digits. Column 2 therefore reads its letter at index 6 and its digits at 7 and 8.
void InGameManager::NapraviNovRed() {
    if (digPrefabs.empty()) {
        engine::Log::Line("NapraviNovRed: the level has no dig rows");
        return;
    }
    if (digRepetition < 0 || digRepetition >= static_cast<int>(digPrefabs.size())) digRepetition = 0;
    const std::string row = digPrefabs[static_cast<size_t>(digRepetition)];
    // The dig rows repeat in a cycle: with three of them the index runs 0, 1, 2, 0.
    digRepetition = (digRepetition + 1) % static_cast<int>(digPrefabs.size());
    for (int column = 0; column < brojKolona; ++column) {
        const size_t k = 3 * static_cast<size_t>(column);
        // A text too short for the board falls back to the letter R for the columns it does not
        // reach.
        const char letter = k < row.size() ? row[k] : 'R';
        GemScript* piece = NovaLoptica(column, -1);
        if (!piece) continue;
        piece->OfarbajSe(static_cast<int>(Gem::RandomEnum<GemColorEnum>(0, brojRazlBoja)), std::string(1, letter));
        const GemTypeEnum kind = piece->tipLoptice.gemType;
        if (kind == GemTypeEnum::KillerBomb || kind == GemTypeEnum::FrozenKillerBomb) {
            // Both digits must be present, so a single digit counts as unwritten. The cast is
            // needed because isdigit is undefined for negative char values.
            const bool written = k + 2 < row.size() && std::isdigit(static_cast<unsigned char>(row[k + 1])) &&
                                 std::isdigit(static_cast<unsigned char>(row[k + 2]));
            // The digits 0 and 7 give 0 * 10 + 7 = 7.
            int countdown = written ? (row[k + 1] - '0') * 10 + (row[k + 2] - '0') : 0;
            if (!written) {
                countdown = bombDefault > 0 ? bombDefault : kUnwrittenCountdown;
                engine::Log::Write("dig row ", digRepetition, " column ", column,
                                   ": a countdown bomb without its digits counts down from ", countdown);
            }
            piece->ActivateBomb(countdown);
        }
        if (kind == GemTypeEnum::Contagious) foundContagious = true;
        if (rotateDeadDig && piece->tipLoptice.IsDead()) {
            engine::Log::Write("DeadHolder", DeadHolderIndex(column, -1));
            // The backdrop below the board starts hidden. AnimirajMrtvu shows it once it has risen
            // a little.
            ShowDeadBackdrop(column, -1, false);
            StartRoutine("AnimirajMrtvu", AnimirajMrtvu(column, -1));
            const GemScript* above = PieceAt(column, 0);
            if (above && !above->tipLoptice.IsDead()) PlaceLowerEdge(column, -1);
        }
        // The piece was made at row -1, under the board, and enters it with the same step as the
        // other rows.
        piece->MoveFieldUp();
    }
}

// Slides the backdrop of cell (i, j) up, then puts it back hidden and shows the one belonging to
// the cell above, so each backdrop stays tied to its cell. The lower edge is treated differently:
// it stays one row higher and takes that cell's name. In the top row there is no cell above, so
// nothing is shown or renamed.
engine::Routine InGameManager::AnimirajMrtvu(int i, int j) {
    co_await engine::NextFrame{};
    // Held as references across the waits, so that an object destroyed during the slide ends the
    // loop or is skipped.
    engine::Ref<engine::GameObject> backdrop = Backdrop(i, j);
    engine::Ref<engine::GameObject> edge = engine::GameObject::Find(InGameManager::LowerEdgeName(i, j));
    if (!backdrop) co_return;
    const engine::Vector3 backdropStart = backdrop->transform().position();
    const engine::Vector3 edgeStart = edge ? edge->transform().position() : engine::Vector3();
    const bool topRow = j == brojVrsta - 1;
    const float rise = topRow ? kTopRowRise : 1.0f;
    float t = 0;
    while (backdrop) {
        if (backdrop->transform().position().y >= backdropStart.y + rise) {
            backdrop->transform().SetPosition(backdropStart);
            ShowBackdrop(backdrop.get(), false);
            // The end position is set from the start and not from the summed steps, because the
            // last step may overshoot. At 60 frames a second a step is about 0.167 units.
            if (edge) edge->transform().SetPosition(edgeStart + engine::Vector3(0, 1, 0));
            if (!topRow) {
                ShowDeadBackdrop(i, j + 1, true);
                if (edge) edge->SetName(InGameManager::LowerEdgeName(i, j + 1));
            }
            co_return;
        }
        // Once past the threshold t stops growing, so the backdrop stays shown for the rest of the
        // slide. At 60 frames a second that is from the second pass, with t at about 0.167.
        if (j == -1 && t > kNewRowShowsAfter)
            ShowBackdrop(backdrop.get(), true);
        else
            t += engine::Time::deltaTime * kScrollSpeed;
        const engine::Vector3 step(0, engine::Time::deltaTime * kScrollSpeed, 0);
        if (edge) edge->transform().Translate(step);
        backdrop->transform().Translate(step);
        co_await engine::NextFrame{};
    }
}

engine::Routine InGameManager::AnimDrill() {
    co_await engine::NextFrame{};
    if (!dig || digLevel <= 0) co_return;
    const float progress = static_cast<float>(digLevel - currentDigLevel) / static_cast<float>(digLevel);
    // The share of levels dug is scaled to the plates and rounded down. If there were 6 plates and
    // 2 of 4 levels were dug, progress would be 0.5, n would be 3 and the plate of holder 2 would
    // fall.
    const int n = static_cast<int>(std::floor(kDrillPlates * progress));
    engine::GameObject* plate = n >= 1 ? Plate(*dig, n - 1) : nullptr;
    // With more levels than plates, two levels in a row can give the same n. A plate already gone
    // does not play its clip again.
    if (PlateShown(plate)) LevelScreens::PlayClipOn(plate, kPlateClip, 1, 0);
}

// Goes from the last holder to the first, the reverse of the order in which AnimDrill takes plates
// off, and plays the clip only for plates not shown.
engine::Routine InGameManager::ResetDrill() {
    co_await engine::Seconds{1};
    for (int holder = kDrillPlates - 1; holder >= 0; --holder) {
        // The drill is looked at anew for each holder, because it may go during the waits.
        engine::GameObject* plate = dig ? Plate(*dig, holder) : nullptr;
        if (plate && !PlateShown(plate)) LevelScreens::PlayClipOn(plate, kPlateClip, -1, 1);
        co_await engine::Seconds{0.3f};
    }
}
