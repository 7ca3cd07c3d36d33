// The jumper: after every settled move it leaves a stone where it stood and hops onto another
// piece, which becomes its new host; a neighbouring clear stuns it for one move.
#include <cmath>
#include <numbers>
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Invariant.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// JumperFigure looks the figure up by this exact name under the sprite holder. The figure itself
// moves from host to host, so the same lookup works on the next one.
constexpr std::string_view kFigure = "VARIDER HOLDER ELEMENT 2(Clone)";

bool IsSpecialTarget(Kind kind) {
    return kind == Kind::SpecialVertical || kind == Kind::SpecialHorizontal || kind == Kind::Bomb ||
           kind == Kind::SpecialSuper;
}

bool JumpTarget(Kind kind) { return kind == Kind::Regular || IsSpecialTarget(kind); }

// A piece on its way somewhere (a rocket's partner, say) is no landing place.
bool Candidate(const GemScript* piece) {
    // vecProverena is also the mark FindTargetGem puts on its choice, which keeps a second jumper
    // from picking the same piece.
    return piece && !piece->markedForDestroy && !piece->vecProverena && !piece->krecemSe;
}

// The walk of a target search: columns from a drawn start with wrap-around, each column's rows
// from a drawn start row with wrap-around; each scan goes on from the column the last one reached.
struct SearchWalk {
    const InGameManager& root;
    int column;
    int startRow;
    // The first candidate in the current column that passes the test.
    template <typename Test>
    GemScript* InColumn(Test&& test) const {
        // With 9 rows and a start row of 7 the order is 7, 8, 0, 1 and so on up to 6, so each row
        // is looked at once.
        for (int k = 0; k < root.brojVrsta; ++k) {
            GemScript* piece = root.PieceAt(column, (startRow + k) % root.brojVrsta);
            if (Candidate(piece) && test(*piece)) return piece;
        }
        return nullptr;
    }
    void NextColumn() { column = (column + 1) % root.brojKolona; }
};

}  // namespace

engine::Transform* GemScript::JumperFigure() const {
    engine::Transform* holder = SpriteHolder();
    return holder ? holder->Find(kFigure) : nullptr;
}

// The digits '4' to '9' stand for places 0 to 5 in the level's colour lists. In a balance level
// the places run through the left list and on into the right: with 2 colours on the left, '7' is
// place 3 and takes right[1]. A place beyond the lists, or another level type, leaves the colour
// as it was.
engine::Routine GemScript::SetJumperColor(std::string tip) {
    co_await engine::Seconds{0.2f};
    const InGameManager* root = _root_.get();
    if (!root || tip.size() != 1 || tip[0] < '4' || tip[0] > '9' || tipLoptice.gemType != Kind::Jumper) co_return;
    const auto d = static_cast<size_t>(tip[0] - '4');
    const auto& collect = root->collectCandyRegular;
    const auto& left = root->collectCandy;
    const auto& right = root->collectCandy2;
    if (root->LevelTypeContainsAny({GameTypes::CollectTime, GameTypes::CollectTurns})) {
        if (d < collect.size()) tipLoptice.gemColor = collect[d].boja;
    } else if (root->LevelTypeContainsAny({GameTypes::BalanceTime, GameTypes::BalanceTurns})) {
        if (d < left.size())
            tipLoptice.gemColor = left[d].boja;
        else if (d - left.size() < right.size())
            tipLoptice.gemColor = right[d - left.size()].boja;
    }
}

// One turn of the jumper. It raises jumping once; a turn that is skipped lowers it at once through
// EndJumperTurn, while a real jump lowers it when the search or the flight is over.
void GemScript::JumpOnNext() {
    if (tipLoptice.gemType != Kind::Jumper) return;
    InGameManager* root = _root_.get();
    if (!root) return;
    ++root->jumping;
    // A stun costs this turn. The request is used up here and jumperStun remembers it, so that the
    // next turn can switch the stunned look off.
    if (imobializeStune) {
        imobializeStune = false;
        jumperStun = true;
        InGameManager::TakeOffMovingList(*this);
        EndJumperTurn(*root);
        return;
    }
    if (jumperStun)
        if (engine::Transform* figure = JumperFigure(); figure && figure->childCount() > 0)
            if (auto* look = figure->GetChild(0)->gameObject().GetComponent<engine::Animator>())
                look->SetBool("Stunned", false);
    jumperStun = false;
    // FindTargetGem and NowhereToJump set this flag; the next call uses it up and sits the turn
    // out.
    if (jumpThisTurn) {
        jumpThisTurn = false;
        EndJumperTurn(*root);
        return;
    }
    if (markedForDestroy) {
        EndJumperTurn(*root);
        return;
    }
    InGameManager::potezDozvoljen = false;
    InGameManager::brojLopticaKojeSeKrecu.emplace_back(this);
    StartRoutine("FindTargetGem");
}

void GemScript::EndJumperTurn(InGameManager& root) {
    engine::Check(root.jumping > 0, "jumping counts every jumper turn in progress");
    if (root.jumping > 0) --root.jumping;
}

engine::Routine GemScript::FindTargetGem() {
    InGameManager* root = _root_.get();
    if (!root || root->brojKolona < 1 || root->brojVrsta < 1) co_return;
    // The upper bound of Range is excluded, so both starts lie on the board. The size test above
    // also keeps the walk from taking a remainder by zero.
    SearchWalk walk{*root, engine::Random::Range(0, root->brojKolona), engine::Random::Range(0, root->brojVrsta)};
    InGameManager::EndOfMoveRocket.Unsubscribe(this, &GemScript::JumpOnNext);
    const GemColorEnum colour = tipLoptice.gemColor;
    // The piece turns to stone before the search, so the walk cannot choose the jumper itself, and
    // with canDrop off FrameStep does not move it.
    tipLoptice.gemType = Kind::Stone;
    canDrop = false;
    if (engine::Animation* animation = SpriteAnimation()) animation->Stop();
    ShowSprite(SpriteIndex(Kind::Stone, 0, static_cast<int>(root->Sprites.size())));
    if (sprtRenderer) sprtRenderer->enabled = true;
    jumpThisTurn = true;

    engine::Ref<GemScript> target;
    for (int k = 0; k < root->brojKolona && !target; ++k) {
        if (GemScript* special = walk.InColumn([](const GemScript& piece) {
                return IsSpecialTarget(piece.tipLoptice.gemType) && piece.safeZoneForSpecial >= 2;
            })) {
            // The first special piece found is taken in 89 draws of 100. Otherwise the search for
            // specials ends and the plain pieces are walked from this same column.
            if (engine::Random::Range(0, 100) >= 11) target = special;
            break;
        }
        walk.NextColumn();
    }
    // Pieces of its colour (any colour for a black jumper), then any plain piece: a column a frame.
    for (const bool anyColour : {false, true}) {
        // For a black jumper the first pass has accepted every colour already, so a second would
        // only repeat it.
        if (target || (anyColour && colour == GemColorEnum::Black)) break;
        for (int k = 0; k < root->brojKolona && !target; ++k) {
            target = walk.InColumn([&](const GemScript& piece) {
                return piece.tipLoptice.gemType == Kind::Regular &&
                       (anyColour || colour == GemColorEnum::Black || piece.tipLoptice.gemColor == colour);
            });
            walk.NextColumn();
            co_await engine::NextFrame{};
            // The walk holds a reference to the controller, so it must not go on after a frame in
            // which that has gone.
            if (!_root_) co_return;
        }
    }
    root = _root_.get();
    if (!root) co_return;
    if (target && !target->markedForDestroy) {
        target->vecProverena = true;
        StartRoutine("JumpOnNextOne", JumpOnNextOne(target, colour));
        co_return;
    }
    jumpThisTurn = false;
    InGameManager::TakeOffMovingList(*this);
    EndJumperTurn(*root);
    NowhereToJump();
}

// Undoes the change to stone after a failed search or flight. The handler was taken off in
// FindTargetGem and is put back once, and the next turn is sat out before another try.
void GemScript::NowhereToJump() {
    if (!InGameManager::EndOfMoveRocket.Contains(this, &GemScript::JumpOnNext))
        InGameManager::EndOfMoveRocket.Subscribe(this, &GemScript::JumpOnNext);
    tipLoptice.gemType = Kind::Jumper;
    canDrop = true;
    if (engine::Animation* animation = SpriteAnimation()) animation->Play();
    Hide();
    jumpThisTurn = true;
}

engine::Routine GemScript::JumpOnNextOne(engine::Ref<GemScript> targetGem, GemColorEnum colour) {
    co_await engine::NextFrame{};
    engine::Ref<engine::Transform> figure = JumperFigure();
    if (figure) {
        // Loose from its holder, the figure flies in world space and is not turned along with the
        // stone below.
        figure->SetParent(nullptr);
        figure->SetEulerAngles({0, 0, 0});
    }
    const int x = static_cast<int>(targetPolozajUmatrici.x);
    const int y = static_cast<int>(targetPolozajUmatrici.y);
    transform().localPosition = {targetPolozajUmatrici.x, targetPolozajUmatrici.y, transform().localPosition.z};
    // Stones are turned by quarters according to their cell: (2, 3) gives 450 degrees, which looks
    // like 90, and the cell beside it is a quarter turn off.
    if (engine::Transform* holder = SpriteHolder()) holder->localEulerAngles = {0, 0, static_cast<float>((x + y) * 90)};
    co_await engine::NextFrame{};

    if (figure && targetGem) {
        const engine::Vector3 from = figure->position();
        const engine::Vector3 at = targetGem->transform().position();
        const engine::Vector3 to{at.x, at.y, from.z};
        const float dx = std::abs(from.x - to.x);
        // Height grows with the square of the sideways distance, time with the whole distance: a
        // level hop of 2 cells has yMax 0.6 and takes 0.3 seconds.
        const float yMax = 0.15f * dx * dx;
        const float seconds = 0.15f * (to - from).magnitude();
        // A figure already at its target gives 0 seconds; the test then skips the flight before
        // anything is divided by it.
        for (float t = 0.01f; t <= 1 && figure && seconds > 0; t += engine::Time::deltaTime / seconds) {
            // A downward jump bulges by up to 1. A level or upward one bulges more towards its
            // end: in the 2-cell hop, halfway is 0.5 * 0.6 = 0.3 above the line. The sine brings
            // both back to the line at t = 1.
            const float lift = from.y > to.y ? 1 : t * yMax;
            const engine::Vector3 line = from + (to - from) * t;
            figure->SetPosition({line.x, line.y + std::sin(std::numbers::pi_v<float> * t) * lift, line.z});
            co_await engine::NextFrame{};
        }
    }
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    InGameManager* root = _root_.get();
    if (!root) co_return;
    GemScript* target = targetGem.get();
    if (!target || target->markedForDestroy || !figure || !JumpTarget(target->tipLoptice.gemType)) {
        // The target went, or turned into something else (a rocket, say), while the jumper was in
        // the air: it lands back where it took off.
        if (figure) figure->SetParent(SpriteHolder(), false);
        if (engine::Transform* holder = SpriteHolder()) holder->localEulerAngles = {0, 0, 0};
        // The mark is taken off again, or later searches would go on passing this piece by.
        if (target) target->vecProverena = false;
        InGameManager::TakeOffMovingList(*this);
        EndJumperTurn(*root);
        NowhereToJump();
        co_return;
    }
    target->TakeOverAsJumper(*root, *figure, colour);
    MakeBlack();
    InGameManager::TakeOffMovingList(*this);
    krecemSe = false;
    InGameManager::potezDozvoljen = true;
    EndJumperTurn(*root);
}

// Runs on the host, not on the old jumper. LeaveAsColourBomb comes first because the host's former
// type is overwritten further down.
void GemScript::TakeOverAsJumper(InGameManager& root, engine::Transform& figure, GemColorEnum colour) {
    LeaveAsColourBomb(root);
    bombCounter = 0;
    figure.SetParent(SpriteHolder(), false);
    figure.localPosition = {0, 0, 0};
    figure.localScale = engine::Vector3::one();
    tipLoptice = Gem(colour, Kind::Jumper);
    Hide();
    ShiftZ(-0.1f);
    imobializeStune = false;
    jumperStun = false;
    jumpThisTurn = false;
    // Taking the handler off before adding it keeps the host from getting two turns for one event.
    InGameManager::EndOfMoveRocket.Unsubscribe(this, &GemScript::JumpOnNext);
    InGameManager::EndOfMoveRocket.Subscribe(this, &GemScript::JumpOnNext);
    vecProverena = false;
}
