#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

// The route by which a hole of the board is filled, as the fall search builds it: the elements
// of the path string ("5:4|5:3", "4:NemaLoptice|4:8", "1:0|teleport|4:8", "DEADEND") held as
// cells in a fixed array, so a search allocates nothing. Text() gives the path string.
class FallRoute {
public:
    enum class Kind : uint8_t { Cell, NewPiece, Teleport, DeadEnd };
    struct Element {
        Kind kind = Kind::Cell;
        int8_t x = 0;
        int8_t y = 0;
    };
    // A search step appends at most two elements and the search is at most 16 steps deep.
    static constexpr int kCapacity = 40;

    static FallRoute DeadEnd();
    // A new piece entering above the column, then the column's top cell.
    static FallRoute NewPiece(int column, int topRow);
    // The piece at the cell is the one that moves.
    static FallRoute Source(int column, int row);

    // "|x:y".
    FallRoute& Append(int column, int row);
    // "|teleport|x:y": into a teleporter, out at its exit (x, y).
    FallRoute& AppendTeleport(int exitColumn, int exitRow);

    bool deadEnd() const { return size_ > 0 && elements_[0].kind == Kind::DeadEnd; }
    bool newPiece() const { return size_ > 0 && elements_[0].kind == Kind::NewPiece; }
    bool HasTeleport() const;
    // The route already comes out of this exit.
    bool PassedExit(int column, int row) const;
    int size() const { return size_; }
    const Element& operator[](int index) const { return elements_[static_cast<size_t>(index)]; }

    // The moving piece's waypoints for the hole: one per element after the first, a teleporter
    // and its exit as the exit negated, the cells one row higher for a new piece (it starts
    // above the board), and the hole last. Written into `path`, which keeps its capacity.
    void Waypoints(engine::Vector2 hole, std::vector<engine::Vector2>& path) const;

    std::string Text() const;

private:
    void Push(Kind kind, int x, int y);

    std::array<Element, kCapacity> elements_{};
    uint8_t size_ = 0;
};
