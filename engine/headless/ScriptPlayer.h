#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "engine/Math.h"
#include "engine/headless/Script.h"

namespace engine {

// Plays a script into the running engine: its input, settings, clock moves and game actions at the
// start of their frame (after the backend sampled the platform's input), its dumps at the frame's end.
class ScriptPlayer {
public:
    explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

    // Every action due by this frame, but the dumps.
    void BeforeFrame(int64_t frame);
    // The dumps due by this frame.
    void AfterFrame(int64_t frame, std::ostream& out);
    int64_t lastFrame() const { return script_.lastFrame(); }

private:
    void Apply(const ScriptAction& action);
    // The point in screen pixels through the main camera.
    std::optional<Vector2> ScreenPoint(const ScriptAction& action);
    void Report(const ScriptAction& action, std::string_view message) const;

    Script script_;
    size_t nextBefore_ = 0;
    size_t nextAfter_ = 0;
};

}  // namespace engine
