#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

namespace engine {

// The members of a frame phase that have work, kept dense and in a fixed order (by key) while
// they come and go. A walk visits, in key order, every member present when its turn comes: one
// added ahead of the walk is visited, one added behind it waits for the next walk, one taken out
// is skipped. Members are raw pointers: whoever destroys one takes it out first.
template <typename T>
class WorkList {
public:
    struct Key {
        uint64_t first = 0;
        uint64_t second = 0;
        auto operator<=>(const Key&) const = default;
    };

    void Add(Key key, T* member) {
        auto at = LowerBound(key);
        if (at != items_.end() && at->key == key) {
            if (!at->member) --holes_;
            at->member = member;
            return;
        }
        // A walk under way keeps its place: what it has visited and where it stops move along.
        const auto position = static_cast<size_t>(at - items_.begin());
        for (Cursor* cursor = cursors_; cursor; cursor = cursor->outer) {
            if (position <= cursor->at) ++cursor->at;
            if (key < cursor->end) ++cursor->stop;
        }
        items_.insert(at, {key, member});
    }

    void Remove(Key key, const T* member) {
        auto at = LowerBound(key);
        if (at == items_.end() || at->key != key || at->member != member) return;
        if (cursors_) {
            at->member = nullptr;  // taken out after the walk: the walk's positions stay
            ++holes_;
        } else {
            items_.erase(at);
        }
    }

    // Visits the members with a key below `end`.
    template <typename Visit>
    void Walk(Key end, Visit&& visit) {
        Cursor cursor{0, StopAt(end), end, cursors_};
        cursors_ = &cursor;
        for (; cursor.at < cursor.stop; ++cursor.at)
            if (T* member = items_[cursor.at].member) visit(member);
        cursors_ = cursor.outer;
        if (!cursors_ && holes_ > 0) {
            std::erase_if(items_, [](const Item& item) { return item.member == nullptr; });
            holes_ = 0;
        }
    }

    size_t size() const { return items_.size() - holes_; }
    // Room for that many more members, so that adding them later does not allocate.
    void ReserveMore(size_t count) { items_.reserve(items_.size() + count); }
    void Clear() {
        items_.clear();
        holes_ = 0;
        // A walk under way has nothing left to visit.
        for (Cursor* cursor = cursors_; cursor; cursor = cursor->outer) cursor->stop = 0;
    }

private:
    struct Item {
        Key key;
        T* member = nullptr;
    };
    // Where a walk is: the position it visits and the first one it leaves (keys from `end` on).
    struct Cursor {
        size_t at = 0;
        size_t stop = 0;
        Key end;
        Cursor* outer = nullptr;  // a walk this one runs inside
    };
    typename std::vector<Item>::iterator LowerBound(Key key) {
        return std::lower_bound(items_.begin(), items_.end(), key,
                                [](const Item& item, const Key& k) { return item.key < k; });
    }
    // The position of the first member with a key of `end` or above: the end of the list when
    // its last member is below (members added during a walk are the ones above), without a search.
    size_t StopAt(Key end) {
        if (items_.empty() || items_.back().key < end) return items_.size();
        return static_cast<size_t>(LowerBound(end) - items_.begin());
    }

    std::vector<Item> items_;
    size_t holes_ = 0;
    Cursor* cursors_ = nullptr;  // the innermost walk under way
};

}  // namespace engine
