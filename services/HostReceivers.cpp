#include "services/HostReceivers.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

void HostReceivers::MakeMissing() {
    // Each template's component names its object after itself and keeps it across scenes.
    for (const char* name : {"KestrovaCMS", "KestrovaManager", "OpenIABGoogleInappManager"}) {
        if (engine::GameObject::Find(name)) continue;
        if (!engine::Instantiate(name)) engine::Log::Write("HostReceivers: cannot create \"", name, "\"");
    }
}
