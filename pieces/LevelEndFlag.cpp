#include "pieces/LevelEndFlag.h"

#include "pieces/GemScript.h"

LevelEndFlag& LevelEndFlag::operator=(bool value) {
    const bool ends = value && !value_;
    value_ = value;
    if (ends) GemScript::WakeAll();
    return *this;
}
