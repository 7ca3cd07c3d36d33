#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class TextMesh;
}

// The player's lives, kept across scenes on the object "LifeManager" (made from the template
// "LifeManagerAndroid" by a scene that finds none). Scenes send it "AddLife" and "ReduceLife" and
// read the statics. A life owed by a level left in the background ("TakeLife") is taken at set-up.
class LifeManager : public engine::Component {
    GEMFALL_COMPONENT(LifeManager)
public:
    static void Describe(engine::TypeBuilder<LifeManager>& type);

    static constexpr int kMaxLives = 5;
    inline static int lifeLeft = kMaxLives;
    inline static int lifePrice = 50;

    // The lives count and the countdown, children "lifes" and "lifeTimer".
    engine::Ref<engine::TextMesh> zivotiText;
    engine::Ref<engine::TextMesh> vremeText;

    void SetUp() override;
    void AddLife();
    void ReduceLife();

private:
    void ShowLives();
};
