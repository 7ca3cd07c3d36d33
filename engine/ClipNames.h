#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A list of names fixed once read (an Animation's clips, an Animator's states) and shared by
// every copy of a template, so that copying a piece allocates nothing for them.
class ClipNames {
public:
    ClipNames() = default;
    ClipNames(std::initializer_list<std::string> names);
    explicit ClipNames(std::vector<std::string> names);

    std::vector<std::string>::const_iterator begin() const { return list().begin(); }
    std::vector<std::string>::const_iterator end() const { return list().end(); }
    size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    // The same list, not a new one: a list is replaced whole, so this tells whether it changed.
    bool SameList(const ClipNames& other) const { return names_ == other.names_; }

private:
    const std::vector<std::string>& list() const;

    std::shared_ptr<const std::vector<std::string>> names_;
};

}  // namespace engine
