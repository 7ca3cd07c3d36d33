/*
 * Calls GemScript::WakeAll when told the level has ended; false does nothing.
 */
#include "pieces/LevelEndFlag.h"

#include "pieces/GemScript.h"

void LevelEndWake::operator()(bool ended) const {
    if (ended) GemScript::WakeAll();
}
