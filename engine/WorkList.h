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
        items_.insert(at, {key, member});
        ++shifts_;
    }

    void Remove(Key key, const T* member) {
        auto at = LowerBound(key);
        if (at == items_.end() || at->key != key || at->member != member) return;
        if (walks_ > 0) {
            at->member = nullptr;  // taken out after the walk: the walk's positions stay
            ++holes_;
        } else {
            items_.erase(at);
            ++shifts_;
        }
    }

    // Visits the members with a key below `end`.
    template <typename Visit>
    void Walk(Key end, Visit&& visit) {
        ++walks_;
        // Positions hold until something is added: then both are found again by key.
        size_t stop = StopAt(end);
        for (size_t i = 0; i < stop;) {
            const Item item = items_[i];
            if (item.member) {
                const uint64_t shifts = shifts_;
                visit(item.member);
                if (shifts_ != shifts) {
                    // Something was added meanwhile: carry on after this key.
                    i = static_cast<size_t>(UpperBound(item.key) - items_.begin());
                    stop = StopAt(end);
                    continue;
                }
            }
            ++i;
        }
        if (--walks_ == 0 && holes_ > 0) {
            std::erase_if(items_, [](const Item& item) { return item.member == nullptr; });
            holes_ = 0;
            ++shifts_;
        }
    }

    size_t size() const { return items_.size() - holes_; }
    // Room for that many more members, so that adding them later does not allocate.
    void ReserveMore(size_t count) { items_.reserve(items_.size() + count); }
    void Clear() {
        items_.clear();
        holes_ = 0;
        ++shifts_;
    }

private:
    struct Item {
        Key key;
        T* member = nullptr;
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
    typename std::vector<Item>::iterator UpperBound(Key key) {
        return std::upper_bound(items_.begin(), items_.end(), key,
                                [](const Key& k, const Item& item) { return k < item.key; });
    }

    std::vector<Item> items_;
    size_t holes_ = 0;
    uint64_t shifts_ = 0;
    int walks_ = 0;
};

}  // namespace engine
