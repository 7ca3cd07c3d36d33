#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/Object.h"

namespace engine {

// A multicast delegate. Handlers are (object, method) pairs, duplicates allowed; a raise walks
// a snapshot in subscription order and skips handlers whose object has been destroyed.
template <typename... Args>
class Event {
public:
    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        handlers_.push_back(
            {target->objectId(), KeyOf(method), [target, method](Args... args) { (target->*method)(args...); }});
    }
    // Whether that pair is subscribed at least once.
    template <typename T>
    bool Contains(const T* target, void (T::*method)(Args...)) const {
        const auto key = KeyOf(method);
        for (const Handler& handler : handlers_)
            if (handler.owner == target->objectId() && handler.key == key) return true;
        return false;
    }
    // Removes the last subscription of that pair, as a delegate's minus does.
    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        const auto key = KeyOf(method);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->owner == target->objectId() && it->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Raise(const Args&... args) {
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& handler : snapshot)
            if (Object::Lookup(handler.owner)) handler.call(args...);
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

private:
    using Key = std::array<unsigned char, 16>;
    template <typename M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    struct Handler {
        ObjectId owner;
        Key key;
        std::function<void(Args...)> call;
    };
    std::vector<Handler> handlers_;
};

}  // namespace engine
