/*
 * Records the starting value of the game's listed statics and can put them back on request. While
 * the program starts, each Keep call makes a function that holds a reference to one static and a
 * copy of its value; Reset runs these functions in list order. Events are emptied instead of
 * copied, and the language texts join the list from a loop over their positions.
 */
#include "level/GameRunState.h"

#include <string>
#include <utility>

#include "engine/Event.h"
#include "frontend/Input.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/SystemMessaging.h"
#include "level/InGameManager.h"
#include "level/MapHandOver.h"
#include "levelflow/AnimationHelper.h"
#include "levelflow/IntroAnimationManager.h"
#include "pieces/GemScript.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "services/NotificationManager.h"

namespace {

using Restore = std::function<void()>;

// Puts the field back to the value it holds now, at the program's start.
template <typename T>
Restore Keep(T& field) {
    // The reference is kept for the whole run, so the field must be a static or live as long.
    // Assigning from the copy leaves it intact, so Reset works any number of times: a score that
    // began at 0 and reached 1200 returns to 0 each time.
    return [&field, initial = field] { field = initial; };
}
template <typename... Args>
Restore Keep(engine::Event<Args...>& event) {
    // The more specialised overload, chosen for events: it drops the subscribers, so whoever needs
    // the event after a Reset must subscribe again.
    return [&event] { event.Clear(); };
}

std::vector<Restore> LanguageTexts() {
    using LM = LanguageManager;
    std::vector<Restore> texts = {Keep(LM::chosenLanguage), Keep(LM::badLanguages), Keep(LM::badLanguages2),
                                  Keep(LM::loopText), Keep(LM::andText)};
    // A position without a text gives null and is skipped; the others are kept by reference, so
    // the strings must stay where they are.
    for (size_t position = 0; position < LM::kLoadedPositions; ++position)
        if (std::string* text = LM::LoadedText(position)) texts.push_back(Keep(*text));
    return texts;
}

}  // namespace

// Made while the program starts, after the statics it keeps: their headers come first.
const std::vector<Restore> GameRunState::restorers = [] {
    using IGM = InGameManager;
    // Values are copied as this list is built, so a static changed earlier during start-up would
    // be kept with the changed value. A static left out keeps its last play's value across Reset.
    // launchLevelTaken is private to InGameManager and reachable only through its friend
    // declaration.
    std::vector<Restore> list = {
        Keep(AnimationHelper::pausedHalfWay),
        Keep(IGM::LoadWorld),
        Keep(IGM::LoadLevel),
        Keep(IGM::startStars),
        Keep(IGM::NextLevel),
        Keep(IGM::levelInRow),
        Keep(IGM::whatMusic),
        Keep(IGM::score),
        Keep(IGM::startMoves),
        Keep(IGM::movesSoFar),
        Keep(IGM::startSeconds),
        Keep(IGM::secondsSoFar),
        Keep(IGM::paused),
        Keep(IGM::endOfGame),
        Keep(IGM::potezDozvoljen),
        Keep(IGM::brojLopticaKojeSeKrecu),
        Keep(IGM::EndOfMove),
        Keep(IGM::EndOfMoveRocket),
        Keep(IGM::brzinaPada),
        Keep(IGM::brzinaRokade),
        Keep(IGM::selektovanaLoptica),
        Keep(IGM::killBomb),
        Keep(IGM::destroyAgain),
        Keep(IGM::destroyedBoja),
        Keep(IGM::destroyBombAgainList),
        Keep(IGM::pomereneLoptice),
        Keep(IGM::brojPomerenihLoptica),
        Keep(IGM::animacija),
        Keep(IGM::readyToFall),
        Keep(IGM::firstRow),
        Keep(IGM::launchLevelTaken),
        Keep(MapHandOver::loadSvetUcitavanje),
        Keep(MapHandOver::onPauseExit),
        Keep(IntroAnimationManager::brojac),
        Keep(GemScript::clickStarted),
        Keep(GemScript::currentClick),
        Keep(GemScript::moveEnd),
        Keep(SoundManager::soundOn),
        Keep(SoundManager::musicOn),
        Keep(Input::acceleration),
        Keep(Input::outsite),
        Keep(Input::mousePosition),
        Keep(Input::overRideNeeded),
        Keep(Input::touchCount),
        Keep(Input::touches),
        Keep(Input::multiTouchEnabled),
        Keep(Input::deviceOrientation),
        Keep(Input::lastPressFrame),
        Keep(SystemMessaging::Show),
        Keep(CoinManager::coins),
        Keep(LifeManager::lifeLeft),
        Keep(LifeManager::lifePrice),
        Keep(NotificationManager::dailyOut),
    };
    for (Restore& text : LanguageTexts()) list.push_back(std::move(text));
    return list;
}();

// Only assigns the listed statics and clears the events; instance fields of a loaded level keep
// their values.
void GameRunState::Reset() {
    for (const Restore& restore : restorers) restore();
}
