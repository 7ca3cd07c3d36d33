#pragma once

// What the level scene leaves for the map on its way out: the world whose level strip the map
// opens on arrival (-1: none), and whether an ad action was started on the way out, so that the
// map starts none of its own. The map reads them as its own statics.
struct MapHandOver {
    inline static int loadSvetUcitavanje = -1;
    inline static bool onPauseExit = false;
};
