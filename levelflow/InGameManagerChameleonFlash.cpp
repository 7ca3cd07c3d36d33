// The chameleon flash: a burst of particles over every chameleon on the board, one at a time.
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

// Walks the board column by column as a routine, moving one shared particle system from chameleon
// to chameleon. Each chameleon takes two frames, one between the move and the burst and one after
// it.
engine::Routine InGameManager::OznaciCharmeleon() {
    int visited = 0;
    for (int c = 0; c < brojKolona; ++c) {
        for (int r = 0; r < brojVrsta; ++r) {
            ++visited;
            const GemScript* piece = LivePieceAt(c, r);
            if (!piece || piece->tipLoptice.gemType != GemTypeEnum::Chameleon || !bljesakKameleon) continue;
            const engine::Vector3 at = piece->transform().position();
            bljesakKameleon->transform().SetPosition({at.x, at.y, at.z - 2});
            co_await engine::NextFrame{};
            // The effect is tested again because it may have gone during the frame's wait.
            if (bljesakKameleon) bljesakKameleon->Emit(10);
            co_await engine::NextFrame{};
        }
    }
    engine::Log::Write(visited);
    co_await engine::NextFrame{};
}
