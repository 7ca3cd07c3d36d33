#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "levelflow/StarRow.h"

// The places, 0 (left) to 2 (right) by their x, of the row's stars "<prefix>1".."<prefix>3" that
// `lit` says show, in place order.
inline std::vector<int> LitPlaces(std::string_view prefix, const std::function<bool(const engine::GameObject&)>& lit) {
    std::array<engine::GameObject*, StarRow::kStars> stars{};
    for (int i = 0; i < StarRow::kStars; ++i) {
        stars[static_cast<size_t>(i)] = engine::GameObject::Find(std::string(prefix) + std::to_string(i + 1));
        if (!stars[static_cast<size_t>(i)]) return {-1};
    }
    std::sort(stars.begin(), stars.end(), [](const engine::GameObject* a, const engine::GameObject* b) {
        return a->transform().localPosition.x < b->transform().localPosition.x;
    });
    std::vector<int> places;
    for (int place = 0; place < StarRow::kStars; ++place)
        if (lit(*stars[static_cast<size_t>(place)])) places.push_back(place);
    return places;
}

// The places StarRow lights for that many stars, in place order.
inline std::vector<int> PlacesOf(int stars) {
    std::vector<int> places;
    for (int place = 0; place < StarRow::kStars; ++place)
        if (StarRow::Lit(place, stars)) places.push_back(place);
    return places;
}
