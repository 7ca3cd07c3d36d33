/*
 * Lets scene data set five platform flags and deactivates the component's object at start if
 * Android is marked, the one flag tested here.
 */
#include "frontend/DisablePlatform.h"

#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(DisablePlatform);

void DisablePlatform::Describe(engine::TypeBuilder<DisablePlatform>& type) {
    type.Field("WP8", &DisablePlatform::WP8)
        .Field("Metro", &DisablePlatform::Metro)
        .Field("Android", &DisablePlatform::Android)
        .Field("iOS", &DisablePlatform::iOS)
        .Field("Web", &DisablePlatform::Web);
}

void DisablePlatform::Start() {
    if (Android) gameObject().SetActive(false);
}
