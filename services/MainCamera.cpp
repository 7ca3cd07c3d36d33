/*
 * The object is looked up on each call, so no pointer outlives a scene.
 */
#include "services/MainCamera.h"

#include "engine/GameObject.h"

void MainCamera::Send(std::string_view method, const engine::MessageArg& arg) {
    engine::SendMessage(engine::GameObject::Find("Main Camera"), method, arg);
}
