/*
 * Plays a parsed script against the running engine. Each frame takes two calls, BeforeFrame to
 * apply input and other actions and AfterFrame to write the dumps, so a dump shows the world after
 * the actions of its frame have taken effect. Each call has its own cursor over the same sorted
 * list and passes over the kinds that belong to the other. An action that cannot be carried out is
 * logged with its script line, and the run goes on.
 */
#include "engine/headless/ScriptPlayer.h"

#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/World.h"
#include "engine/headless/Dumps.h"
#include "engine/headless/ScriptCommands.h"

namespace engine {

using Kind = ScriptAction::Kind;

// The cursor only moves forward, so an action is applied once. Comparing with <= also picks up
// actions of frames that were skipped.
void ScriptPlayer::BeforeFrame(int64_t frame) {
    const auto& actions = script_.actions();
    for (; nextBefore_ < actions.size() && actions[nextBefore_].frame <= frame; ++nextBefore_)
        if (actions[nextBefore_].kind != Kind::Dump) Apply(actions[nextBefore_]);
}

// A dump caught up late is headed with the frame just run, not the one written in the script.
void ScriptPlayer::AfterFrame(int64_t frame, std::ostream& out) {
    const auto& actions = script_.actions();
    for (; nextAfter_ < actions.size() && actions[nextAfter_].frame <= frame; ++nextAfter_)
        if (actions[nextAfter_].kind == Kind::Dump) Dumps::Write(out, actions[nextAfter_].name, frame);
}

void ScriptPlayer::Apply(const ScriptAction& action) {
    switch (action.kind) {
        case Kind::Press:
        case Kind::Move:
        case Kind::Release: {
            const std::optional<Vector2> pixels = ScreenPoint(action);
            if (!pixels) return;
            // The pointer is placed before the button changes, so a press or release happens at
            // its own point and not at the previous one.
            InputState::SetPointer(*pixels);
            if (action.kind == Kind::Press) InputState::PressButton(0);
            if (action.kind == Kind::Release) InputState::ReleaseButton(0);
            return;
        }
        case Kind::Key:
            InputState::PressKey(InputState::kBackKey);
            InputState::ReleaseKey(InputState::kBackKey);
            return;
        case Kind::Pause:
        case Kind::Resume: World::Current().BroadcastPause(action.kind == Kind::Pause); return;
        case Kind::Clock: Clock::Advance(action.seconds); return;
        case Kind::Set:
            if (!PrefsStore::SetFromText(action.name, action.value))
                Report(action, "cannot set " + action.name + " to " + action.value);
            return;
        case Kind::Message: {
            GameObject* target = GameObject::Find(action.name);
            // The parser stores the argument as one word with its blanks, so the first element is
            // all of it.
            const MessageArg argument = action.words.empty() ? MessageArg{} : MessageArg{action.words.front()};
            if (!target)
                Report(action, "message " + action.value + ": no active object \"" + action.name + "\"");
            else if (!target->SendMessage(action.value, argument))
                Report(action, "message: \"" + action.name + "\" has no method " + action.value);
            return;
        }
        case Kind::Command: {
            // Looked up when the action runs, so the handler used is the one registered at that
            // moment.
            const ScriptCommands::Handler* handler = ScriptCommands::Find(action.name);
            if (!handler) {
                Report(action, "nothing is registered to run '" + action.name + "'");
            } else if (const std::optional<std::string> error = (*handler)(action.words)) {
                Report(action, action.name + ": " + *error);
            }
            return;
        }
        // BeforeFrame filters dumps out before calling here; the case keeps the switch complete.
        case Kind::Dump: return;
    }
}

// Worked out when the action runs, so a cell and the main camera are taken as they are in that
// frame. Plain coordinates are put at z 0; a cell uses the position its mapper returns.
std::optional<Vector2> ScriptPlayer::ScreenPoint(const ScriptAction& action) {
    Vector3 world{action.point.x, action.point.y, 0};
    if (action.point.isCell) {
        const int column = action.point.column, row = action.point.row;
        if (!ScriptCommands::HasCellMapper()) {
            Report(action, "cell " + std::to_string(column) + " " + std::to_string(row) +
                               ": nothing is registered to map board cells");
            return std::nullopt;
        }
        const std::optional<Vector3> position = ScriptCommands::CellPosition(column, row);
        if (!position) {
            Report(action, "cell " + std::to_string(column) + " " + std::to_string(row) + " is not on the board");
            return std::nullopt;
        }
        world = *position;
    }
    const Camera* camera = Camera::main();
    if (!camera) {
        Report(action, "no active camera to place the pointer");
        return std::nullopt;
    }
    // The depth is dropped, as the pointer has only two coordinates.
    const Vector3 screen = camera->WorldToScreenPoint(world);
    return Vector2{screen.x, screen.y};
}

void ScriptPlayer::Report(const ScriptAction& action, std::string_view message) const {
    Log::Write(script_.label(), ":", action.line, ": ", message);
}

}  // namespace engine
