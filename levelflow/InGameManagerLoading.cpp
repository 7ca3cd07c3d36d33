// The loading curtain in the level scene: opened at the set-up when the map closed it, closed
// before the level is left.
#include "engine/AudioSource.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/LoadingCurtain.h"

engine::Routine InGameManager::LoadingAnimacijaIzlaz() { return LoadingCurtain::Opening(2.0f); }

engine::Routine InGameManager::LoadingAnimacijaPojavljivanje(int x) {
    SoundManager::PlaySound(soundLoading.get());
    StopRoutine("LoadingAnimacijaIzlaz");
    return LoadingCurtain::Closing(0.04f, x == 2 ? "GameScene" : "MAPA scena");
}
