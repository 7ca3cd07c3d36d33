/*
 * Checks a list that instances join on construction and leave on destruction, visited oldest first
 * through ForEach. Listing turns the current list into ids, so each test can compare it with a
 * plain vector. The list belongs to the type, not to a test, so what one test leaves alive would
 * show up in the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/InstanceList.h"

using namespace engine;

namespace {

struct Listed : InstanceList<Listed> {
    explicit Listed(int id) : id(id) {}
    int id;
};

std::vector<int> Listing() {
    std::vector<int> ids;
    Listed::ForEach([&ids](Listed& listed) { ids.push_back(listed.id); });
    return ids;
}

TEST(InstanceList, ListsTheLiveInstancesOldestFirstWhicheverEnd) {
    struct Case {
        std::vector<int> ended;
        std::vector<int> left;
    };
    // Ids 0 to 3 are made in order; the cases end the oldest, the newest, a middle pair, a mixed
    // order and all of them.
    const std::vector<Case> cases = {
        {{0}, {1, 2, 3}}, {{3}, {0, 1, 2}}, {{1, 2}, {0, 3}}, {{2, 0, 3}, {1}}, {{3, 2, 1, 0}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Listed>> made;
        made.reserve(4);
        for (int id = 0; id < 4; ++id) made.push_back(std::make_unique<Listed>(id));
        for (int id : c.ended) made[static_cast<size_t>(id)].reset();
        EXPECT_EQ(Listing(), c.left);
        const Listed later(4);
        std::vector<int> withLater = c.left;
        withLater.push_back(4);
        EXPECT_EQ(Listing(), withLater) << "one made after the ends comes last";
    }
    EXPECT_EQ(Listing(), std::vector<int>{});
}

TEST(InstanceList, ACopyIsListedAsANewInstanceAndAnUnlistedOneNever) {
    const Listed first(1);
    std::unique_ptr<Listed> hidden;
    {
        // The guard's scope covers just the making of number 2; the copy made after the brace is
        // listed again.
        const UnlistedInstances unlisted;
        hidden = std::make_unique<Listed>(2);
    }
    Listed copy(first);
    copy.id = 3;
    EXPECT_EQ(Listing(), (std::vector<int>{1, 3}));
    // Assignment copies the id but makes no instance, so the ids read 1, 1 in two separate places.
    copy = first;
    EXPECT_EQ(Listing(), (std::vector<int>{1, 1})) << "an assigned instance keeps its place";
    hidden.reset();
    EXPECT_EQ(Listing(), (std::vector<int>{1, 1})) << "ending an unlisted instance leaves the list as it is";
}

TEST(InstanceList, TheInstanceVisitedMayEndDuringItsVisit) {
    std::vector<std::unique_ptr<Listed>> made;
    made.reserve(3);
    for (int id = 0; id < 3; ++id) made.push_back(std::make_unique<Listed>(id));
    std::vector<int> visited;
    Listed::ForEach([&](Listed& listed) {
        visited.push_back(listed.id);
        // Frees the very object ForEach is visiting; the walk must still reach id 2.
        if (listed.id == 1) made[1].reset();
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Listing(), (std::vector<int>{0, 2}));
}

}  // namespace
