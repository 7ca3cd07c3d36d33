#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "tests/board/RefillFixture.h"

namespace {

using engine::Vector3;

class Motions : public RefillFixture {
protected:
    void SetUp() override {
        RefillFixture::SetUp();
        root_ = Build(Board({"RRRRR", "RRRRR", "RRRRR", "RRRRR"}));
        ASSERT_NE(root_, nullptr);
        root_->StopRoutine("ShuffleBoard");
        InGameManager::brojLopticaKojeSeKrecu.clear();
    }

    static size_t InMovingList(GemScript* piece) {
        const auto& moving = InGameManager::brojLopticaKojeSeKrecu;
        return static_cast<size_t>(std::count(moving.begin(), moving.end(), engine::Ref<GemScript>(piece)));
    }

    InGameManager* root_ = nullptr;
};

// Pieces leave row by row from the bottom and within a row from column 4 outwards: a wait of
// y / 20 + |4 - x| / 40 seconds.
TEST_F(Motions, TheFlyOutWaitsByRowAndDistanceFromColumnFour) {
    struct Start {
        int x, y, frame;
    };
    const std::vector<Start> starts = {{4, 0, 1}, {0, 0, 6}, {4, 3, 9}, {2, 2, 9}};
    std::vector<GemScript*> pieces;
    for (const Start& start : starts) {
        GemScript* piece = root_->PieceAt(start.x, start.y);
        piece->MoveOut();
        pieces.push_back(piece);
        EXPECT_EQ(InMovingList(piece), 1u);
    }
    std::vector<int> moved(starts.size(), 0);
    for (int frame = 1; frame <= 12; ++frame) {
        Step();
        for (size_t i = 0; i < starts.size(); ++i) {
            const Vector3 cell(static_cast<float>(starts[i].x), static_cast<float>(starts[i].y), 0);
            if (moved[i] == 0 && !Vector3::Same(pieces[i]->transform().position(), cell)) moved[i] = frame;
        }
        // 25 units a second.
        if (frame == 1) {
            EXPECT_NEAR(Vector3::Distance(pieces[0]->transform().position(), Vector3(4, 0, 0)), 25.0f / 60, 1e-4);
        }
    }
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(moved[i], starts[i].frame) << starts[i].x << ":" << starts[i].y;
    const Vector3 outside = pieces[0]->pozitionOutside;
    Step(60);
    for (GemScript* piece : pieces) {
        EXPECT_TRUE(Vector3::Same(piece->transform().position(), outside));
        EXPECT_EQ(InMovingList(piece), 1u);
    }
}

TEST_F(Motions, TheReturnFliesToTheTargetCellAndLeavesTheMovingListOnce) {
    GemScript* piece = root_->PieceAt(1, 2);
    piece->MoveOut();
    Step(10);
    // Its return starts from wherever the fly-out has brought it.
    const Vector3 from = piece->transform().position();
    piece->targetPolozajUmatrici = {3, 1};
    InGameManager::brojLopticaKojeSeKrecu.push_back(piece);
    piece->MoveBack();
    piece->targetPolozajUmatrici = {0, 0};  // read once, at the start
    Step();
    EXPECT_NEAR(Vector3::Distance(piece->transform().position(), from), 20.0f / 60, 1e-4);
    Step(60);
    EXPECT_EQ(piece->transform().position(), Vector3(3, 1, 0));
    EXPECT_EQ(InMovingList(piece), 1u);
}

TEST_F(Motions, ARestartFlyOutDestroysThePieceUnlessItIsBroughtBack) {
    GemScript* leaving = root_->PieceAt(0, 0);
    GemScript* kept = root_->PieceAt(1, 0);
    const engine::Ref<GemScript> leavingRef(leaving);
    leaving->MoveOutRestart();
    kept->MoveOutRestart();
    Step(5);
    kept->targetPolozajUmatrici = {2, 3};
    kept->MoveBackRestart();
    Step(90);
    EXPECT_FALSE(leavingRef);
    EXPECT_EQ(kept->transform().position(), Vector3(2, 3, 0));
    EXPECT_EQ(InMovingList(kept), 0u);
}

// The glides started in a frame share one routine, however many pieces move; one started a
// frame later gets its own, and each ends with the last of its glides.
TEST_F(Motions, TheGlidesOfAFrameShareOneRoutine) {
    auto& routines = engine::World::Current().routines();
    const size_t before = routines.runningCount();
    std::vector<engine::Ref<GemScript>> leaving;
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 3; ++row) {
            leaving.emplace_back(root_->PieceAt(column, row));
            leaving.back()->MoveOutRestart();
        }
    }
    EXPECT_EQ(routines.runningCount(), before + 1);
    Step();
    GemScript* late = root_->PieceAt(2, 3);
    late->MoveOutRestart();
    EXPECT_EQ(routines.runningCount(), before + 2);
    // Brought back before it leaves, a piece is no longer destroyed by the fly-out.
    leaving[0]->targetPolozajUmatrici = {0, 3};
    leaving[0]->MoveBackRestart();
    Step(120);
    EXPECT_TRUE(Vector3::Same(leaving[0]->transform().position(), Vector3(0, 3, 0)));
    EXPECT_EQ(std::count_if(leaving.begin(), leaving.end(), [](const auto& piece) { return bool(piece); }), 1);
    EXPECT_EQ(routines.runningCount(), before);
}

// A piece glides one way at a time: sent off again on its way back, it leaves and is destroyed.
TEST_F(Motions, ANewGlideEndsThePiecesOldOne) {
    GemScript* piece = root_->PieceAt(3, 1);
    const engine::Ref<GemScript> ref(piece);
    piece->transform().SetPosition(piece->pozitionOutside);
    piece->MoveBackRestart();
    Step(10);
    piece->MoveOutRestart();
    Step(120);
    EXPECT_FALSE(ref);
}

TEST_F(Motions, AJellyLayerIsBroughtInAboveTheBoard) {
    GemScript* jelly = root_->PieceAt(2, 2);
    jelly->OfarbajSe(7, static_cast<int>(GemTypeEnum::Jelly));
    jelly->transform().SetPosition(jelly->pozitionOutside);
    jelly->MoveBackRestart();
    Step(60);
    EXPECT_TRUE(Vector3::Same(jelly->transform().position(), Vector3(2, 2, 0.1f)));
}

TEST_F(Motions, TheRiseMovesAPieceOneRowUpInTheGrid) {
    GemScript* middle = root_->PieceAt(3, 1);
    GemScript* bottom = root_->PieceAt(3, 0);
    middle->MoveFieldUp();
    bottom->MoveFieldUp();
    root_->glavnaMatrica[3][2] = nullptr;
    Step(4);
    EXPECT_LT(middle->transform().position().y, 2.0f);
    EXPECT_EQ(root_->PieceAt(3, 1), middle);
    Step(6);
    EXPECT_EQ(middle->transform().position(), Vector3(3, 2, 0));
    EXPECT_EQ(middle->polozajUmatrici, engine::Vector2(3, 2));
    EXPECT_EQ(middle->targetPolozajUmatrici, engine::Vector2(3, 2));
    EXPECT_EQ(root_->PieceAt(3, 2), middle);
    EXPECT_EQ(root_->PieceAt(3, 1), bottom);
    // A piece rising from row 0 leaves its old entry to the new bottom row.
    EXPECT_EQ(root_->PieceAt(3, 0), bottom);
}

// Started a frame apart, the lower piece takes the cell above it before the upper one leaves it.
TEST_F(Motions, ARiseNeverEmptiesTheCellOfAPieceThatMovedIn) {
    GemScript* upper = root_->PieceAt(1, 2);
    GemScript* lower = root_->PieceAt(1, 1);
    lower->MoveFieldUp();
    Step();
    upper->MoveFieldUp();
    Step(12);
    EXPECT_EQ(root_->PieceAt(1, 3), upper);
    EXPECT_EQ(root_->PieceAt(1, 2), lower);
}

TEST_F(Motions, AColourBombPushedOffTheTopOffersTheMakeBoosterAgain) {
    GemScript* top = root_->PieceAt(0, 3);
    top->OfarbajSe(6, static_cast<int>(GemTypeEnum::SpecialSuper));
    root_->numberOfSpecial = 1;
    const engine::Ref<GemScript> ref(top);
    engine::Log::Clear();
    top->MoveFieldUp();
    Step(12);
    EXPECT_FALSE(ref);
    EXPECT_EQ(root_->PieceAt(0, 3), nullptr);
    EXPECT_EQ(root_->numberOfSpecial, 0);
}

TEST_F(Motions, SavedGlidesToItsFixedPoint) {
    GemScript* piece = root_->PieceAt(4, 3);
    ASSERT_TRUE(piece->CallMethod("Saved"));
    Step(60);
    EXPECT_EQ(piece->transform().position(), Vector3(4, 13, 0));
}

}  // namespace
