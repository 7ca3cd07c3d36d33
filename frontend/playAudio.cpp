/*
 * Looks a sound object up once at set-up and plays its audio source on each call of playThisAudio.
 */
#include "frontend/playAudio.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "frontend/SoundManager.h"

GEMFALL_REGISTER_COMPONENT(playAudio);

void playAudio::Describe(engine::TypeBuilder<playAudio>& type) {
    type.Field("sound", &playAudio::sound).Method("playThisAudio", &playAudio::playThisAudio);
}

// Replaces whatever the sound field held before; if the object is not found, playThisAudio stays
// silent.
void playAudio::SetUp() { sound = engine::GameObject::Find("soundBrodicPodize"); }

void playAudio::playThisAudio() {
    if (sound) SoundManager::PlaySound(sound->GetComponent<engine::AudioSource>());
}
