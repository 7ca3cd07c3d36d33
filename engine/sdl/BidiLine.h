#pragma once

#include <string>
#include <string_view>

namespace engine {

// One line of text put into the order a left-to-right drawer shows it: right-to-left runs (Arabic,
// Hebrew) reversed by the usual bidirectional rule, numbers and Latin words inside them kept
// reading left to right, brackets mirrored. The line's direction is that of its first strong
// letter. A line without right-to-left letters comes back as it is.
class BidiLine {
public:
    static std::string DisplayOrder(std::string_view line);
};

}  // namespace engine
