#pragma once

#include <functional>
#include <string>

#include "engine/Routine.h"
#include "frontend/KeptOverlays.h"

// The wall of tiles ("LOADING" in the kept object "Camera") that covers the screen while one scene
// is replaced by another. Its tiles are the children "Holder kockica loading1" .. n of "LOADING";
// the count is read afresh at every step. The level scene and the map drive it with these two
// routines, each started under its owner's routine name.
class LoadingCurtain {
public:
    static constexpr const char* kTilesName = "LOADING";
    static constexpr const char* kObjectName = KeptOverlays::kCameraName;
    static constexpr const char* kTileIn = "Loading se pojavljuje2";
    static constexpr const char* kTileOut = "Loading se sklanja";

    // Plays "soundLoadingOdlazi", waits 1 s, sends every tile away once in a random order, 0.01 s
    // apart, then waits afterLast seconds and calls done (when given).
    static engine::Routine Opening(float afterLast, std::function<void()> done = {});
    // Keeps "Camera" across the load, waits 0.2 s, brings tiles 1..n in, `pause` seconds apart,
    // waits 0.5 s and loads the scene.
    static engine::Routine Closing(float pause, std::string scene);
    // The tile's clip, on the tile or one of its descendants; false when there is no such tile.
    static bool PlayOnTile(int number, const char* clip);
};
