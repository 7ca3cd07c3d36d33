/*
 * Deactivates its own object during set-up.
 */
#include "frontend/webplayerCamera.h"

#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(webplayerCamera);

void webplayerCamera::SetUp() { gameObject().SetActive(false); }
