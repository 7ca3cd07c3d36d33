/*
 * Builds a fall route element by element and reads it back as waypoints or as text. The static
 * makers set the first element, whose kind marks a dead end or a new piece, and the Append methods
 * extend the route; all of them store through Push, which alone guards the capacity.
 */
#include "board/FallRoute.h"

FallRoute FallRoute::DeadEnd() {
    FallRoute route;
    route.Push(Kind::DeadEnd, 0, 0);
    return route;
}

FallRoute FallRoute::NewPiece(int column, int topRow) {
    FallRoute route;
    route.Push(Kind::NewPiece, column, 0);
    route.Push(Kind::Cell, column, topRow);
    return route;
}

FallRoute FallRoute::Source(int column, int row) {
    FallRoute route;
    route.Push(Kind::Cell, column, row);
    return route;
}

FallRoute& FallRoute::Append(int column, int row) {
    Push(Kind::Cell, column, row);
    return *this;
}

FallRoute& FallRoute::AppendTeleport(int exitColumn, int exitRow) {
    Push(Kind::Teleport, 0, 0);
    Push(Kind::Cell, exitColumn, exitRow);
    return *this;
}

void FallRoute::Push(Kind kind, int x, int y) {
    // Unreachable within the search budget; a route that would not fit is no route.
    if (size_ == kCapacity) {
        // Changing the first element is enough for deadEnd() to hold. The size stays at the
        // capacity, so later pushes end here too.
        elements_[0] = {Kind::DeadEnd, 0, 0};
        return;
    }
    // Coordinates have to fit int8_t, -128 to 127.
    elements_[size_++] = {kind, static_cast<int8_t>(x), static_cast<int8_t>(y)};
}

bool FallRoute::HasTeleport() const {
    for (int i = 0; i < size_; ++i)
        if (elements_[i].kind == Kind::Teleport) return true;
    return false;
}

bool FallRoute::PassedExit(int column, int row) const {
    // Stops one short of the end, as each step also looks at the following element.
    for (int i = 0; i + 1 < size_; ++i) {
        const Element& next = elements_[i + 1];
        if (elements_[i].kind == Kind::Teleport && next.kind == Kind::Cell && next.x == column && next.y == row)
            return true;
    }
    return false;
}

void FallRoute::Waypoints(engine::Vector2 hole, std::vector<engine::Vector2>& path) const {
    path.clear();
    // One allocation at most: a teleporter and its exit make one waypoint.
    int teleports = 0;
    // The first element gets no waypoint and the hole takes its slot: "1:0|teleport|4:8" has size
    // 3 and one teleport, so two are reserved, for (-4, -8) and the hole.
    for (int i = 1; i + 1 < size_; ++i) teleports += elements_[i].kind == Kind::Teleport ? 1 : 0;
    path.reserve(static_cast<size_t>(size_ - teleports));
    // "4:NemaLoptice|4:8" gives (4, 9), then the hole.
    const float above = newPiece() ? 1.0f : 0.0f;
    for (int i = 1; i < size_; ++i) {
        const Element& element = elements_[i];
        if (element.kind == Kind::Teleport && i + 1 < size_) {
            // Steps over the exit as well, so it does not become a second waypoint.
            const Element& exit = elements_[++i];
            path.push_back({-static_cast<float>(exit.x), -static_cast<float>(exit.y)});
        } else {
            path.push_back({static_cast<float>(element.x), static_cast<float>(element.y) + above});
        }
    }
    path.push_back(hole);
}

std::string FallRoute::Text() const {
    std::string text;
    for (int i = 0; i < size_; ++i) {
        const Element& element = elements_[i];
        if (i > 0) text += '|';
        switch (element.kind) {
            case Kind::Cell: text += std::to_string(element.x) + ':' + std::to_string(element.y); break;
            case Kind::NewPiece: text += std::to_string(element.x) + ":NemaLoptice"; break;
            case Kind::Teleport: text += "teleport"; break;
            case Kind::DeadEnd: text += "DEADEND"; break;
        }
    }
    return text;
}
