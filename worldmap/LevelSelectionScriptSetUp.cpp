// The map's set-up: the hand-over from the scene before, texts, lives, the tally and the planets.
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/Rigidbody2D.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/TextParse.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/ShopPopups.h"
#include "services/HostReceivers.h"
#include "services/KestrovaCMS.h"
#include "worldmap/LevelSelectionScript.h"

namespace {
using engine::PrefsStore;

// The text is set before the fit, because Fit works on what the mesh holds at that moment. An
// object missing from the scene is skipped quietly.
void FitText(const char* objectName, const std::string& text, bool rowSplit) {
    auto* mesh = Extensions::Find<engine::TextMesh>(objectName);
    if (!mesh) return;
    mesh->text = text;
    TextMeshExtensions::Fit(*mesh, rowSplit);
}
}  // namespace

// The order matters throughout: texts and lives come first, then the star tally, then the worlds
// that the tally opens, then the scene objects. Only at the end is it decided whether to play a
// star upgrade, go back into the world just played, or stay on the planet strip.
void LevelSelectionScript::SetUpMap() {
    HostReceivers::MakeMissing();
    const std::string previous = PreviousSceneName();
    // The action is sent only when coming from a level without onPauseExit set. The flag is
    // cleared right after in either case, so it counts for one arrival only.
    if (previous == "GameScene" && !onPauseExit) KestrovaCMS::Action("Back");
    onPauseExit = false;

    for (int world = 2; world <= kWorlds; ++world) {
        engine::GameObject* planet = Planet(world);
        engine::Transform* lock = planet ? planet->transform().Find("1Mapa zakljucana planeta") : nullptr;
        MapaSvetovi[world - 1] = lock ? &lock->gameObject() : nullptr;
        // A world once unlocked stays permitted even if the stars no longer reach its threshold.
        // For world 4 the "Unlocked" key leads to "SvetOtkljucan4", and that key sets
        // Dozvoljeno[3]. OpenWorlds and RecordOpenWorlds read Dozvoljeno, so this loop has to run
        // before them.
        if (PrefsStore::HasKey(ProgressKeys::WorldKey(world, "Unlocked")))
            PrefsStore::SetInt("SvetOtkljucan" + std::to_string(world), 1);
        if (PrefsStore::HasKey("SvetOtkljucan" + std::to_string(world))) Dozvoljeno[world - 1] = true;
    }
    aktivanNastavi = false;
    InGameManager::levelInRow = 0;
    StartScreenScript::stopJede = false;

    SetMapTexts();
    oldPrev = previous;
    MakeLifeManager();
    FontOfLives();

    PrefsStore::Save();
    if (!PrefsStore::HasKey(ProgressKeys::StarKey(1, 1))) {
        PrefsStore::SetInt(ProgressKeys::StarKey(1, 1), 0);
        PrefsStore::Save();
    }
    // The tally must stand before the next steps, since they compare totalStars with each world's
    // threshold.
    CountStars();
    // Coming from the intro, the open worlds are recorded first, so OpenWorlds below finds their
    // "Unlocked" keys present and treats them as already unlocked.
    if (oldPrev == "Intro") OpenWorldsOnArrival();
    ShowCounters();
    OpenWorlds();
    LoadStars();
    StartSounds();
    SetUpCurtains();
    // ReEnterWorld below needs the holders found here. The unlock routines started in OpenWorlds
    // read them only after waiting a frame, so they too find them set.
    FindSceneObjects();

    // Read only now because OpenWorlds may have set it to -1 on opening a new world; the map then
    // stays on the strip for the unlock animation and does not re-enter the played world.
    const int played = loadSvetUcitavanje;
    // A stored 2 means the world's star upgrade is due, and 3 that it is done. The 3 is saved
    // before the animation starts, so leaving the map halfway does not bring the upgrade up again.
    if (PrefsStore::GetInt(ProgressKeys::ThreeStarKey(played), 0) == 2) {
        PrefsStore::SetInt(ProgressKeys::ThreeStarKey(played), 3);
        PrefsStore::Save();
        animiranjeOtkljucavanja = played;
        StartRoutine("OtkljucajZvezde");
    } else if (played >= 1 && played <= kWorlds) {
        ReEnterWorld(played);
    } else {
        loadSvetUcitavanje = -1;
    }
}

void LevelSelectionScript::StartSounds() {
    if (SoundManager::soundOn) SoundManager::PlaySound("soundHover");
    if (SoundManager::musicOn) SoundManager::PlayMusic("musicMapa");
}

void LevelSelectionScript::FindSceneObjects() {
    leteciTanjir = engine::GameObject::Find("Mapa leteci tanjirTavik");
    glavaZaAnimiranje = Extensions::Find<engine::Rigidbody2D>("Tanjir koska gore");
    levelInformationHolder = engine::GameObject::Find("Interfejs Mapa_0");
    NivoiHolder = engine::GameObject::Find("Nivoi");
    worldsHolder = engine::GameObject::Find("Svetovi");
    SpaceHolder = engine::GameObject::Find("Texture Mapa pozadina svemir");
    // For a screen 1080 high and an orthographic size of 5 this gives 1080 / 7.5 = 144. The size
    // test prevents a division by zero; without a usable camera aspectRatio keeps its earlier
    // value.
    if (auto* camera = GetComponent<engine::Camera>(); camera && camera->orthographicSize > 0)
        aspectRatio = static_cast<float>(engine::Screen::height) / (camera->orthographicSize * 1.5f);
    if (!SoundManager::soundOn && !SoundManager::musicOn) LevelScreens::PlayState("VARIDER", "Varider kulira");
}

// Back from a level of this world: its level strip is shown at once, as it was left.
void LevelSelectionScript::ReEnterWorld(int world) {
    engine::GameObject* planet = Planet(world);
    Extensions::EnableCollider(planet, false);
    Extensions::ShowButton("ButtonLeft", false);
    Extensions::ShowButton("ButtonRight", false);
    FillLevelButtons(world);
    // The same position as the snap's -6 per slot, written for worlds counted from 1: world 3 is
    // slot 2 and gives 6 - 18 = -12.
    if (worldsHolder) worldsHolder->transform().localPosition = engine::Vector3{6.0f - 6.0f * world, 0, 0};
    LevelScreens::PlayClipOn("ButtonBack", "buttonBackEnters", 1, 0.99f);
    LevelScreens::PlayClipOn(NivoiHolder.get(), "PojavljivanjeNivoa", 1, 0.99f);
    numberOfWorld = world;
    selectedWorld = planet;
    // numberOfWorld counts from 1, but currentWorld is the strip slot and counts from 0. Mixing
    // them up shifts the strip by one planet.
    currentWorld = world - 1;
    InsideWorld = true;
    LevelScreens::PlayClipOn("Texture Mapa pozadina monitor", "Monitor odlazi", 1, 0.99f);
    LevelScreens::Stop(planet);
    LevelScreens::PlayClipOn(planet, "Svet kliknut", 1, 0.99f);
    // Slot 0 is unmarked as the one selected so far. For world 1 both slots are 0, and the dot
    // ends up selected because MarkSlot writes the new slot last.
    MarkSlot(0, world - 1);
    // The request is used up here, so a later set-up does not enter this world again unless the
    // value is set anew.
    loadSvetUcitavanje = -1;
    if (auto* saucer = Extensions::SpriteRenderer(leteciTanjir.get())) saucer->enabled = false;
}

// Gives the chosen font to the map's texts by object name, skipping those not in the scene. A new
// text that should follow the language must be added to this list, as FitText itself sets no font.
void LevelSelectionScript::SetMapFonts() {
    std::vector<std::string> texts = {"PousedLife",  "RestartLife",  "Goal",          "Goal2",          "TypeOfGame",
                                      "TypeOfGame2", "moreAppsText", "zakljucanText", "josZvezdiceText"};
    for (int world = 2; world <= kWorlds; ++world) texts.push_back("coinNeeded" + std::to_string(world));
    texts.insert(texts.end(), {"getLifeText", "NoTnxText"});
    for (const std::string& name : texts)
        if (auto* mesh = Extensions::Find<engine::TextMesh>(name)) LanguageManager::GiveChosenFont(*mesh);
}

void LevelSelectionScript::SetMapTexts() {
    // A map started by itself loads the saved language's texts as the start scene would.
    if (!engine::GameObject::Find("LanguageManager")) engine::Instantiate("LanguageManager");
    // Fonts go on before the FitText calls below, so that each text is fitted in the font it is
    // drawn with.
    SetMapFonts();
    FitText("PousedLife", LanguageManager::outOfLivesText, true);
    FitText("RestartLife", LanguageManager::nextLifeText, true);
    FitText("moreAppsText", LanguageManager::moreAppsText, false);
    FitText("zakljucanText", LanguageManager::lockedPlanetText, true);
    FitText("josZvezdiceText", LanguageManager::moreStarsText, true);
    for (int world = 2; world <= kWorlds; ++world)
        FitText(("coinNeeded" + std::to_string(world)).c_str(), LanguageManager::buyText, true);
    FitText("getLifeText", LanguageManager::getLifeText, false);
    FitText("NoTnxText", LanguageManager::notHvalaText, false);
    ShopPopups::ShowTexts();
    // The video buttons' texts are drawn as "No, Tnx!" is.
    const auto* noThanks = Extensions::Find<engine::TextMesh>("NoTnxText");
    // Copies font and material together from "NoTnxText", and does nothing if either text is
    // missing. It is called before FitText on the same object, so the fit sees the copied font.
    const auto likeNoThanks = [noThanks](const char* objectName) {
        auto* mesh = Extensions::Find<engine::TextMesh>(objectName);
        if (!mesh || !noThanks) return;
        mesh->font = noThanks->font;
        mesh->SetSharedMaterial(noThanks->sharedMaterial());
    };
    likeNoThanks("WatchVideoText");
    FitText("WatchVideoText", LanguageManager::watchVideoText, false);
    likeNoThanks("WatchVideoLongText");
    if (auto* outOfLives = Extensions::Find<engine::TextMesh>("PousedLife"))
        TextMeshExtensions::Fit(*outOfLives, false);
    FitText("WatchVideoLongText", LanguageManager::watchVideoLongText, true);
    // The texts that drew with their own render queue take it onto their new material.
    for (const char* name : {"WatchVideoLongText", "getLifeText", "NoTnxText", "WatchVideoText"})
        engine::SendMessage(engine::GameObject::Find(name), "funk", {}, engine::SendMessageOptions::RequireReceiver);
    ShowLabels();
}

// The planets' names, the level panel's Play, level and best-score labels, in the chosen language.
void LevelSelectionScript::ShowLabels() {
    // The font is set first, then the text, then the optional fit. A null mesh is skipped, which
    // lets callers pass the result of a failed search straight in.
    const auto label = [](engine::TextMesh* mesh, const std::string& text, bool fit) {
        if (!mesh) return;
        LanguageManager::GiveChosenFont(*mesh);
        mesh->text = text;
        if (fit) TextMeshExtensions::Fit(*mesh, false);
    };
    for (int world = 1; world <= kWorlds; ++world) {
        engine::GameObject* planet = Planet(world);
        engine::Transform* name = planet ? planet->transform().Find("imeSveta") : nullptr;
        // The "#" in the language's text is a placeholder: "World #" would become "World 3" for
        // the third planet.
        label(name ? name->gameObject().GetComponent<engine::TextMesh>() : nullptr,
              engine::ReplaceAll(LanguageManager::worldText, "#", std::to_string(world)), false);
    }
    label(Extensions::Find<engine::TextMesh>("ButtonPlayText"), LanguageManager::playText, true);
    label(Extensions::Find<engine::TextMesh>("HighScoreLabel"), LanguageManager::highScoreText, false);
    label(Extensions::Find<engine::TextMesh>("LevelLabel"), LanguageManager::levelText, true);
}

// The lives display made here on a map started by itself has not had the language's font yet.
void LevelSelectionScript::FontOfLives() {
    const auto* store = Extensions::Find<LanguageManager>("LanguageManager");
    auto* timer = Extensions::Find<engine::TextMesh>("lifeTimer");
    // Returns without a change when the language store or the timer is missing, and for the
    // "_alien" language, where the timer keeps the font it has.
    if (!store || !timer || LanguageManager::chosenLanguage == "_alien") return;
    timer->font = store->ChosenFont();
    // The material is taken from the new font, since a text drawn with another font's material
    // would show the wrong glyphs.
    timer->SetSharedMaterial(engine::Material::OfFont(timer->font));
}

void LevelSelectionScript::MakeLifeManager() {
    // A lives object already present is reused, and one is made only if none is found. The
    // position is set in both cases.
    engine::GameObject* lives = engine::GameObject::Find("LifeManager");
    if (!lives) lives = engine::Instantiate("LifeManagerAndroid");
    // Over the planets, under the star total.
    if (lives) lives->transform().localPosition = engine::Vector3{0, 4.522085f, 0};
}

// Unlike LoadStars, the loop here does not spare a stored 2. A world with enough stars goes
// straight to 3, so on arrival from the intro its upgrade animation is passed over.
void LevelSelectionScript::OpenWorldsOnArrival() {
    RecordOpenWorlds();
    for (int world = 1; world <= kWorlds; ++world)
        if (totalStarsOfWorld[world - 1] >= kLevelsPerWorld) PrefsStore::SetInt(ProgressKeys::ThreeStarKey(world), 3);
}

void LevelSelectionScript::OpenWorlds() {
    for (int world = 2; world <= kWorlds; ++world) {
        if (totalStars < Threshold(world) && !Dozvoljeno[world - 1]) continue;
        // Read again for each world, because opening world 3 or higher further down sets
        // loadSvetUcitavanje to -1 in the middle of the loop.
        const int upgrading = loadSvetUcitavanje;
        const bool upgradeDue = PrefsStore::GetInt(ProgressKeys::ThreeStarKey(upgrading), 0) == 2;
        if (PrefsStore::HasKey(ProgressKeys::WorldKey(world, "Unlocked"))) {
            // Catches a world recorded as unlocked whose animation has not been started yet and
            // whose first level has no stars. World 2 is left out and is simply lit.
            if (world >= 3 && !PrefsStore::HasKey(ProgressKeys::WorldKey(world, "UnlockedAnim")) &&
                PrefsStore::GetInt(ProgressKeys::StarKey(world, 1), 0) < 1) {
                // Must be set before LightPlanet, which would otherwise hide the lock object that
                // the unlock clip is played on.
                skipDeactive[world - 1] = true;
                animiranjeOtkljucavanja = world;
                StartRoutine("OtkljucajSvet", world);
            }
            // Lights the planet in either case; if an animation is queued, OtkljucajSvetNow dims
            // it again when its turn comes.
            LightPlanet(world);
        } else if (!upgradeDue) {
            // A new world is announced only while no star upgrade is due, so the two animations do
            // not meet. If one is due, LoadStars still records the world afterwards, and for
            // worlds from 3 up the next set-up finds it without "UnlockedAnim" and queues the
            // animation then.
            PrefsStore::SetInt(ProgressKeys::WorldKey(world, "Unlocked"), 2);
            if (!PrefsStore::HasKey(ProgressKeys::StarKey(world, 1)))
                PrefsStore::SetInt(ProgressKeys::StarKey(world, 1), 0);
            // Keeps SetUpMap from going back into the played world, so the strip stays in view for
            // the unlock.
            if (world >= 3) loadSvetUcitavanje = -1;
            animiranjeOtkljucavanja = world;
            StartRoutine("OtkljucajSvet", world);
        }
    }
}
