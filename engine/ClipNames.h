#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The clip names of an Animation: fixed once read and shared by every copy of a template, so
// that copying a piece allocates nothing for them.
class ClipNames {
public:
    ClipNames() = default;
    ClipNames(std::initializer_list<std::string> names);
    explicit ClipNames(std::vector<std::string> names);

    std::vector<std::string>::const_iterator begin() const { return list().begin(); }
    std::vector<std::string>::const_iterator end() const { return list().end(); }
    size_t size() const { return list().size(); }
    bool empty() const { return list().empty(); }

private:
    const std::vector<std::string>& list() const;

    std::shared_ptr<const std::vector<std::string>> names_;
};

}  // namespace engine
