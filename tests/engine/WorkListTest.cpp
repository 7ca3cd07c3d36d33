/*
 * Checks that a walk over a sorted WorkList keeps its place while a visited member changes the
 * list. Each WalkCase names one change; the shared test body walks four members, applies the
 * change at one of them and compares the visits with the expected ones. A second walk then shows
 * what the list holds. What is added ahead and below the end is visited in the same walk, what is
 * added behind waits for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/WorkList.h"

namespace {

using List = engine::WorkList<int>;

// The list holds pointers, so a value must give the same address each time: the static vector
// never grows. A value not in it would dereference end().
int* Member(int value) {
    static std::vector<int> values{10, 15, 20, 25, 30, 35, 38, 40};
    return &*std::find(values.begin(), values.end(), value);
}
// The second part of the key is the same for all, so the value alone decides the order.
List::Key KeyOf(int value) { return {static_cast<uint64_t>(value), 0}; }

// Members 10, 20, 30, 40 keyed by their value; a walk below `end` that records what it visits and
// runs the change once, on reaching member `at`.
struct WalkCase {
    std::string name;
    int at;
    std::function<void(List&, std::vector<int>&)> change;
    // Includes what an inner walk visits, placed right after `at`.
    std::vector<int> visited;
    std::vector<int> nextWalk;
};

class WalkUnderChange : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkUnderChange, VisitsWhatIsAheadAndKeepsItsPlace) {
    List list;
    for (int value : {10, 20, 30, 40}) list.Add(KeyOf(value), Member(value));
    const WalkCase& walk = GetParam();
    std::vector<int> visited;
    bool changed = false;
    // The end 36 lies between the members 35 and 38: an added 35 is still visited, 38 and 40 are
    // not.
    list.Walk(KeyOf(36), [&](int* member) {
        visited.push_back(*member);
        if (*member != walk.at || changed) return;
        changed = true;
        std::vector<int> inner;
        walk.change(list, inner);
        visited.insert(visited.end(), inner.begin(), inner.end());
    });
    EXPECT_EQ(visited, walk.visited);
    std::vector<int> next;
    // 100 is above every member, so this walk sees the whole list.
    list.Walk(KeyOf(100), [&](int* member) { next.push_back(*member); });
    EXPECT_EQ(next, walk.nextWalk);
    EXPECT_EQ(list.size(), walk.nextWalk.size());
}

INSTANTIATE_TEST_SUITE_P(
    WorkList, WalkUnderChange,
    testing::Values(WalkCase{"AddedBehindWaits",
                             20,
                             [](List& l, auto&) { l.Add(KeyOf(15), Member(15)); },
                             {10, 20, 30},
                             {10, 15, 20, 30, 40}},
                    WalkCase{"AddedAheadIsVisited",
                             20,
                             [](List& l, auto&) { l.Add(KeyOf(25), Member(25)); },
                             {10, 20, 25, 30},
                             {10, 20, 25, 30, 40}},
                    WalkCase{"AddedAheadAndBehindTogether",
                             20,
                             [](List& l, auto&) {
                                 l.Add(KeyOf(15), Member(15));
                                 l.Add(KeyOf(35), Member(35));
                                 l.Add(KeyOf(25), Member(25));
                             },
                             {10, 20, 25, 30, 35},
                             {10, 15, 20, 25, 30, 35, 40}},
                    WalkCase{"AddedPastTheEndWaits",
                             30,
                             [](List& l, auto&) { l.Add(KeyOf(38), Member(38)); },
                             {10, 20, 30},
                             {10, 20, 30, 38, 40}},
                    WalkCase{"TakenOutAheadIsSkipped",
                             10,
                             [](List& l, auto&) { l.Remove(KeyOf(20), Member(20)); },
                             {10, 30},
                             {10, 30, 40}},
                    WalkCase{"TakenOutAndBackInItsPlace",
                             10,
                             [](List& l, auto&) {
                                 l.Remove(KeyOf(20), Member(20));
                                 l.Add(KeyOf(20), Member(20));
                             },
                             {10, 20, 30},
                             {10, 20, 30, 40}},
                    WalkCase{"ItselfTakenOutThenAnAddBehind",
                             20,
                             [](List& l, auto&) {
                                 // Without 20, the member 30 moves up one place, and 15 moves it
                                 // down again; a walk that allowed for the removal alone would
                                 // visit 15 here.
                                 l.Remove(KeyOf(20), Member(20));
                                 l.Add(KeyOf(15), Member(15));
                             },
                             {10, 20, 30},
                             {10, 15, 30, 40}},
                    WalkCase{"AnInnerWalkSeesTheAddsAndTheOuterKeepsItsPlace",
                             20,
                             [](List& l, std::vector<int>& inner) {
                                 // Behind the outer walk, which stands at 20, but the inner walk
                                 // starts afterwards from the front and visits it.
                                 l.Add(KeyOf(15), Member(15));
                                 l.Walk(KeyOf(100), [&](int* member) {
                                     // Negative, to tell the inner walk's visits from the outer's.
                                     inner.push_back(-*member);
                                     // Behind the inner walk, which goes on to 40, but ahead of
                                     // the outer one, which visits it next.
                                     if (*member == 30) l.Add(KeyOf(25), Member(25));
                                 });
                             },
                             {10, 20, -10, -15, -20, -30, -40, 25, 30},
                             {10, 15, 20, 25, 30, 40}},
                    WalkCase{"ClearedEndsTheWalk", 20, [](List& l, auto&) { l.Clear(); }, {10, 20}, {}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

}  // namespace
