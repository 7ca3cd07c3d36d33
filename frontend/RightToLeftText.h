#pragma once

#include <string>
#include <string_view>

// Prepares right-to-left (Arabic) text for the screens: letters take their joined presentation
// forms and the text stays in reading order, so that the fitter breaks it into lines as it is read;
// the window puts each line into display order as it draws it.
class RightToLeftText {
public:
    // Letters take their joined presentation forms (isolated, initial, medial or final), Arabic
    // diacritic marks are dropped and Western digits stay as they are. Lines are shaped one by one,
    // so line feeds stay where they were.
    static std::string Shape(std::string_view text);
};
