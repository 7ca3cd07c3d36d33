// The saved settings of the player services (lives and their clock, the daily reward, the pending
// progress, coins and purchases): any file starts the services without a crash, with lives in range,
// and leaves pending data it cannot read as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/World.h"
#include "platform/HostActivity.h"
#include "services/LifeManager.h"
#include "services/ServerManager.h"
#include "tools/fuzz/QuietLog.h"
#include "tools/fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFolder folder("services");
    const QuietLog quietLog;
    folder.Empty();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PrefsStore::Open(folder.Write("prefs.txt", text));
    engine::PrefsStore::SetString("serverHost", "");
    ServerManager::userID = "-1";
    ServerManager::serverReady = false;
    const std::string pending = engine::PrefsStore::GetString("oldProgress7");
    const bool pendingReads = !engine::PrefsStore::HasKey("oldProgress7") || ProgressString::Parse(pending).has_value();

    engine::World::Current().Reset();
    engine::Instantiate("LifeManagerAndroid");
    for (int frame = 0; frame < 3; ++frame) engine::World::Current().RunFrame(1.0f / 60.0f, {});
    if (LifeManager::lifeLeft < 0 || LifeManager::lifeLeft > LifeManager::kMaxLives) __builtin_trap();
    ServerManager::userID = "7";
    if (ServerManager::activeObject) ServerManager::activeObject->SetProgress(1, 1, 3, 100);
    if (!pendingReads && engine::PrefsStore::GetString("oldProgress7") != pending) __builtin_trap();
    ServerManager::userID = "-1";
    engine::World::Current().Reset();
    engine::PrefsStore::Open("");
    // A fresh host, so that the calls this input made are not kept into the next.
    HostActivity::Use(nullptr);
    return 0;
}
