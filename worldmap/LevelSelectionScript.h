#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "level/MapHandOver.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ShopPopups;

// The world map's controller on "Main Camera" of "MAPA scena": the star tally of all worlds, the
// worlds opened by stars or bought, the planets lit and the star counters.
class LevelSelectionScript : public engine::Component {
    GEMFALL_COMPONENT(LevelSelectionScript)
public:
    static void Describe(engine::TypeBuilder<LevelSelectionScript>& type);

    static constexpr int kWorlds = 11;
    static constexpr int kLevelsPerWorld = 20;
    // Total stars that open world W (2 to 11); world 1 is always open.
    static int Threshold(int world);
    // The stars of one level as the saved settings hold them: -1 locked (no key), 0 open, 1 to 3.
    // A value outside 0..3 or not a number is logged and read as the nearest sound one.
    static int StoredStars(int world, int level);
    // "world" + W + "star" + L and the other per-world keys.
    static std::string StarKey(int world, int level);
    static std::string WorldKey(int world, std::string_view suffix);

    // World to re-open when the map starts (-1 = none), and an ad started on the way in: both
    // written by the level scene as it leaves.
    inline static int& loadSvetUcitavanje = MapHandOver::loadSvetUcitavanje;
    inline static bool& onPauseExit = MapHandOver::onPauseExit;
    inline static bool aktivanNastavi = false;

    engine::Ref<engine::GameObject> worldsHolder;
    engine::Ref<engine::GameObject> selectedWorld;
    int numberOfWorld = 0;
    int numberOfLevel = 0;
    bool InsideWorld = false;
    bool userScrolControl = true;
    int currentWorld = 0;
    int animiranjeOtkljucavanja = -1;
    std::string oldPrev;

    // A curtain routine runs: the map takes no input.
    bool LoadingActive = false;
    float pauzaIzmedjuLoadingaEnter = 0.04f;
    float pauzaIzmedjuLoadingaExit = 0.04f;
    // Templates of the loading curtain and of the start scene's curtain, made when missing.
    std::string loadingStuff;
    std::string introUno;

    int totalStars = 0;
    // Entry W - 1: the stars of world W; starsWorld[W - 1][L - 1] those of level L.
    std::array<int, kWorlds> totalStarsOfWorld{};
    std::array<std::array<int, kLevelsPerWorld>, kWorlds> starsWorld{};
    // World W's unlock animation is queued or has run in this scene (entry W - 1).
    std::array<bool, kWorlds> skipDeactive{};
    // World W was opened before this set-up (entry W - 1).
    std::array<bool, kWorlds> Dozvoljeno{};
    std::array<engine::Ref<engine::GameObject>, kWorlds> MapaSvetovi{};

    // The coin shop ("inAppScreen") is out; the heart shop ("zivot kupovina") is shown.
    bool inAppOut = false;
    bool kupovinaSrca = false;

    void SetUp() override;
    void SetUpMap();
    void LoadStars();

    // ---- The curtains and the way back: worldmap/LevelSelectionScriptCurtain.cpp ----
    engine::Routine LoadingAnimacijaIzlaz();
    // Closes the loading curtain and loads "GameScene".
    engine::Routine LoadingAnimacijaPojavljivanje();
    // Loads the start scene (build index 0), whose curtain the map has closed.
    void loadBack();

    // Planet W, "Mapa Svetovi_" + W, and its parts.
    static engine::GameObject* Planet(int world);

    // ---- The shop, lives, daily and rate popups and the bought packs: LevelSelectionScriptPopups.cpp ----
    static void DescribePopups(engine::TypeBuilder<LevelSelectionScript>& type);
    // The popups with this map's flags.
    ShopPopups Popups();
    // The popup buttons by name, each given the object both pressed and released.
    void addLife(engine::Ref<engine::GameObject> button);
    void buyLife(engine::Ref<engine::GameObject> button);
    void AddCoins(engine::Ref<engine::GameObject> button);
    void cancel(engine::Ref<engine::GameObject> button);
    void RateButton(engine::Ref<engine::GameObject> button);
    void cancelLife(engine::Ref<engine::GameObject> button);
    void ButtonConfirm(engine::Ref<engine::GameObject> button);
    void fortumo(engine::Ref<engine::GameObject> button);
    void small(engine::Ref<engine::GameObject> button);
    void medium(engine::Ref<engine::GameObject> button);
    void large(engine::Ref<engine::GameObject> button);
    void mega(engine::Ref<engine::GameObject> button);
    void giga(engine::Ref<engine::GameObject> button);
    void tera(engine::Ref<engine::GameObject> button);
    void getJarCoins(engine::Ref<engine::GameObject> button);
    void tapJoyCoins(engine::Ref<engine::GameObject> button);
    void SponsorPayCoins(engine::Ref<engine::GameObject> button);
    void freeCoinsCms(engine::Ref<engine::GameObject> button);
    void collectDaily(engine::Ref<engine::GameObject> button);
    // A bought pack, by its store product id: reported, credited and burst once per message.
    void AnimInApp(std::string what);

private:
    void CountStars();
    void LightPlanet(int world);
    // Worlds at their threshold or opened before are written open, their first level too.
    void RecordOpenWorlds();
    void ShowCounters();
    void SetMapTexts();
    void MakeLifeManager();
    void OpenWorldsOnArrival();
    void OpenWorlds();
    // Creates the loading curtain when missing, else opens it on the way in from a level; opens
    // the start scene's curtain, or creates it.
    void SetUpCurtains();
    // The scene before this one; the map's name takes its place.
    std::string PreviousSceneName();

    // Stand-ins until the content service and the unlock animations land.
    void StartBackAction();
    void OtkljucajSvet(int world);
};
