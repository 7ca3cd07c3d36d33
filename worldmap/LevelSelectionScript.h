#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "level/MapHandOver.h"
#include "levelflow/AnimationHelper.h"
#include "services/ProgressKeys.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

class ShopPopups;

// The world map's controller on "Main Camera" of "MAPA scena": the star tally of all worlds, the
// worlds opened by stars or bought, their unlock and three-star animations, dragging and snapping
// the planet strip, the level strip of an entered world and the level panel that starts a level.
// The state comes first; then the behaviour, one section per source file, the file named in the
// section's heading.
class LevelSelectionScript : public engine::Component {
    GEMFALL_COMPONENT(LevelSelectionScript)
public:
    // The method table and the scene fields: worldmap/LevelSelectionScript.cpp.
    static void Describe(engine::TypeBuilder<LevelSelectionScript>& type);

    static constexpr int kWorlds = ProgressKeys::kWorlds;
    static constexpr int kLevelsPerWorld = ProgressKeys::kLevelsPerWorld;
    // The last slot of the planet strip holds the outside link.
    static constexpr int kLastSlot = 11;
    static constexpr int kPlanetPrice = 500;
    // Rest position of the level strip while no world is entered.
    static constexpr engine::Vector3 kLevelStripRest{12.5f, -8.4042f, 2.24395f};

    // ==== State ====

    // ---- Statics carried across scenes ----
    // Written by the level scene as it leaves: the world to re-open (-1 = none), an ad started.
    inline static int& loadSvetUcitavanje = MapHandOver::loadSvetUcitavanje;
    inline static bool& onPauseExit = MapHandOver::onPauseExit;
    // A help clip waits half way for a tap; its animation event sets it.
    inline static bool& aktivanNastavi = AnimationHelper::pausedHalfWay;

    // ---- Scene objects ----
    engine::Ref<engine::GameObject> worldsHolder;
    engine::Ref<engine::GameObject> SpaceHolder;
    engine::Ref<engine::GameObject> NivoiHolder;
    engine::Ref<engine::GameObject> levelInformationHolder;
    engine::Ref<engine::GameObject> leteciTanjir;
    engine::Ref<engine::Rigidbody2D> glavaZaAnimiranje;
    engine::Ref<engine::GameObject> selectedWorld;
    // Lock overlay of world W (entry W - 1).
    std::array<engine::Ref<engine::GameObject>, kWorlds> MapaSvetovi{};

    // ---- Sprites the scene names ----
    std::string selectedIndicator = "map_dot_selected";
    std::string notSelectedIndicator = "map_dot";
    // Level buttons: locked, open, one, two, three stars, one star in three-star mode.
    std::vector<std::string> starsSprites;
    // Mission icons: score, jelly, collect, bring down, rocket, balance, dig, several.
    std::vector<std::string> tipoviIgara;
    // Entry W - 1: the mission icon of each level of world W, read from the tables at its first
    // entry in this scene; empty until then.
    std::array<std::vector<int>, kWorlds> levelIcons;

    // ---- Where the player is ----
    int numberOfWorld = 0;
    int numberOfLevel = 0;
    bool InsideWorld = false;
    int currentWorld = 0;
    std::string oldPrev;

    // ---- Input and dragging ----
    engine::Ref<engine::GameObject> clickedOn;
    engine::Vector3 scaleSave;
    float startX = 0;
    float previousX = 0;
    float forceX = 0;
    bool isClicked = false;
    bool userScrolControl = true;
    float aspectRatio = 1;
    float rightEdge = -9;
    float leftEdge = 1;
    // Bumped by every snap; a snap that sees a newer one gives the strip over to it.
    int snapGeneration = 0;

    // ---- Panels and popups shown ----
    bool levelInfoOut = false;
    bool infoOZivotima = false;
    bool kupovinaSrca = false;
    bool inAppOut = false;
    // A curtain routine runs: the map takes no input.
    bool LoadingActive = false;
    float pauzaIzmedjuLoadingaEnter = 0.04f;
    float pauzaIzmedjuLoadingaExit = 0.04f;
    // Templates of the loading curtain and of the start scene's curtain, made when missing.
    std::string loadingStuff;
    std::string introUno;
    // The promotion link of the strip's last slot ("Mapa Svetovi_12"), opened in the browser.
    std::string promotionLink =
        "https://track.example.net/"
        "ygDRuPWcMMZcz9-oCkQl4DNUy4yTQ6mrVjaGh844t0yxBk5ELZvg1MHNNiwT5Coc42pKCQAHOwhma0TH52Ryl0";
    bool nastavi1 = false;
    bool nastavi2 = false;

    // ---- Star tally ----
    int totalStars = 0;
    // Entry W - 1: the stars of world W; starsWorld[W - 1][L - 1] those of level L.
    std::array<int, kWorlds> totalStarsOfWorld{};
    std::array<std::array<int, kLevelsPerWorld>, kWorlds> starsWorld{};

    // ---- Opening worlds ----
    // World W's unlock animation is queued or has run in this scene (entry W - 1).
    std::array<bool, kWorlds> skipDeactive{};
    // World W was opened before this set-up (entry W - 1).
    std::array<bool, kWorlds> Dozvoljeno{};
    // World being unlocked or upgraded; -1 = none. Navigation waits while it is set.
    int animiranjeOtkljucavanja = -1;
    // Worlds whose unlock animation is due; the running one is at the front.
    std::deque<int> toUnlock;

    // ==== Behaviour ====

    // ---- Keys and scene lookups: worldmap/LevelSelectionScript.cpp ----
    // Total stars that open world W (2 to 11); world 1 is always open.
    static int Threshold(int world);
    // The stars of one level as the saved settings hold them: -1 locked (no key), 0 open, 1 to 3.
    // A value outside 0..3 or not a number is logged and read as the nearest sound one.
    static int StoredStars(int world, int level);
    // Planet W, "Mapa Svetovi_" + W.
    static engine::GameObject* Planet(int world);
    // The number after a name's prefix, when it is a world 1 to 11.
    static int WorldFromName(std::string_view name, size_t prefixLength);
    void SetUp() override;

    // ---- Set-up: worldmap/LevelSelectionScriptSetUp.cpp ----
    void SetUpMap();

    // ---- Star tally: worldmap/LevelSelectionScriptStars.cpp ----
    void LoadStars();

    // ---- Unlock animations: worldmap/LevelSelectionScriptUnlock.cpp ----
    engine::Routine OtkljucajSvet(int animOtk);
    engine::Routine OtkljucajSvetReg(int animOtk);
    engine::Routine OtkljucajSvetNow(int animOtk);

    // ---- Three-star upgrade: worldmap/LevelSelectionScriptUpgrade.cpp ----
    engine::Routine OtkljucajZvezde();
    void odbaci();

    // ---- Frame step and dragging: worldmap/LevelSelectionScriptInput.cpp ----
    void FrameStep() override;
    engine::GameObject* RaycastFunct(float x, float y, float z);
    void AnimateButton(engine::GameObject* button, int mode);

    // ---- Planets: entering, leaving and buying: worldmap/LevelSelectionScriptPlanets.cpp ----
    void EnterWorld(engine::GameObject& planet);
    void LeaveWorld();
    void BuyPlanet(const std::string& buttonName);

    // ---- Snapping between worlds: worldmap/LevelSelectionScriptSnap.cpp ----
    engine::Routine SnapToWorld();
    engine::Routine SnapToWorldButton(int vred);
    engine::Routine MoveToNext();

    // ---- Level buttons and the level panel: worldmap/LevelSelectionScriptPanel.cpp ----
    void FillLevelButtons(int world);
    void LevelButtonTapped(engine::GameObject& button);
    void OpenLevelPanel(int level);
    void HideLevelPanel();
    void StartLevel();

    // ---- The curtains and the way back: worldmap/LevelSelectionScriptCurtain.cpp ----
    engine::Routine LoadingAnimacijaIzlaz();
    // Closes the loading curtain and loads "GameScene".
    engine::Routine LoadingAnimacijaPojavljivanje();
    // Loads the start scene (build index 0), whose curtain the map has closed.
    void loadBack();

    // ---- The shop, lives, daily and rate popups and the bought packs: LevelSelectionScriptPopups.cpp ----
    static void DescribePopups(engine::TypeBuilder<LevelSelectionScript>& type);
    // A released popup button goes to its handler of the same name; false when it is none of theirs.
    bool PopupButtonReleased(engine::GameObject& button);
    void OpenCoinShop();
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
    // Set-up
    // The language's fonts on the map's texts: the fallback, the Korean and the alien font, each
    // where the chosen language asks for it.
    static void SetMapFonts();
    void SetMapTexts();
    void ShowLabels();
    void FontOfLives();
    void MakeLifeManager();
    void OpenWorldsOnArrival();
    void OpenWorlds();
    void FindSceneObjects();
    void StartSounds();
    void ReEnterWorld(int world);
    // Star tally
    void CountStars();
    void LightPlanet(int world);
    // Worlds at their threshold or opened before are written open, their first level too.
    void RecordOpenWorlds();
    void ShowCounters();
    // Unlock animations
    void Enqueue(int world);
    void UnlockNext();
    // Frame step
    // True when the back key closed the daily screen or the coin shop: the frame ends there.
    bool EscapeOnPopups();
    void NoLivesStep();
    void PointerStep();
    void Press();
    void Release();
    void Hold();
    void Motion();
    void Dispatch(engine::GameObject& button);
    void BackToStart();
    // Planets
    // The three-star upgrade's decoration "nivoZvezda" goes once the player moves on.
    static void DestroyUpgradeDecoration();
    void PlanetTapped(engine::GameObject& planet);
    void LeaveByPlanet();
    void LeaveWorldSteps(bool byPlanet);
    // Snapping
    engine::Routine MoveStripTo(int slot, int generation);
    void MarkSlot(int from, int to);
    void PushHead(float x);
    void ParkSaucer(int slot);
    void ShowJokeText();
    // Curtains
    // Creates the loading curtain when missing, else opens it on the way in from a level; opens
    // the start scene's curtain, or creates it.
    void SetUpCurtains();
    // The scene before this one; the map's name takes its place.
    std::string PreviousSceneName();
};
