/*
 * Changes width and height as a pair: 0 by 500 changes neither. SetSize leaves the density alone.
 */
#include "engine/Screen.h"

namespace engine {

void Screen::SetSize(int newWidth, int newHeight) {
    if (newWidth < 1 || newHeight < 1) return;
    width = newWidth;
    height = newHeight;
}

void Screen::Reset() {
    width = kDefaultWidth;
    height = kDefaultHeight;
    dpi = kDefaultDpi;
}

}  // namespace engine
