#pragma once

namespace engine {

// Puts every run-wide part of the engine back as a fresh process has it: the world and its clock,
// the log lines (echo on), the asset search paths and what was loaded from them (clips, templates,
// materials, sprites, fonts), input, screen, wall clock, random generator, settings (in memory, empty),
// launch arguments, the active scene, text metrics, audio device and HTTP transfers.
// What the program registers once stays: components, script commands, dumps, the scene build list,
// the invariant handler.
void ResetEngine();

}  // namespace engine
