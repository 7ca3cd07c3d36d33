#pragma once

#include <string>
#include <string_view>

// Prepares right-to-left (Arabic) text for a renderer that draws left to right.
class RightToLeftText {
public:
    // Letters take their joined presentation forms (isolated, initial, medial or final), each line
    // is put into display order, Arabic diacritic marks are dropped and Western digits stay as they
    // are. Lines are shaped one by one, so line feeds stay where they were.
    static std::string Shape(std::string_view text);
};
