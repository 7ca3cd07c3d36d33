/*
 * Keeps one table from lighting order to place, which both the lit test and the arranging of the
 * scene objects read, so the two agree.
 */
#include "levelflow/StarRow.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {
constexpr std::array<int, StarRow::kStars> kPlaceOfNth = {1, 0, 2};
}  // namespace

int StarRow::PlaceOf(int nth) { return kPlaceOfNth[static_cast<size_t>(std::clamp(nth, 1, kStars) - 1)]; }

bool StarRow::Lit(int place, int stars) {
    // With stars = 2 the loop tries places 1 and 0, so place 2 stays dark; zero lights none.
    for (int nth = 1; nth <= std::min(stars, kStars); ++nth)
        if (PlaceOf(nth) == place) return true;
    return false;
}

void StarRow::Arrange(std::string_view prefix) {
    struct Place {
        engine::Vector3 position, scale;
    };
    std::array<engine::Transform*, kStars> stars{};
    std::array<Place, kStars> places{};
    for (int i = 0; i < kStars; ++i) {
        engine::GameObject* star = engine::GameObject::Find(std::string(prefix) + std::to_string(i + 1));
        if (!star) return;
        stars[static_cast<size_t>(i)] = &star->transform();
        places[static_cast<size_t>(i)] = {star->transform().localPosition, star->transform().localScale};
    }
    // Sorting copies by x gives left to right whatever the scene's numbering, and stars already
    // moved cannot disturb the places still to be given.
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.position.x < b.position.x; });
    for (int nth = 1; nth <= kStars; ++nth) {
        const Place& place = places[static_cast<size_t>(PlaceOf(nth))];
        stars[static_cast<size_t>(nth - 1)]->localPosition = place.position;
        stars[static_cast<size_t>(nth - 1)]->localScale = place.scale;
    }
}
