// The level scene's set-up: statics, the objects kept across scenes, texts and fonts, sounds,
// particles and HUD bound by name, the star tier, the way in, the level build and the music;
// the camera fit and the pause handler that owes a life.
#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LaunchArguments.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"
#include "levelflow/ShopPopups.h"
#include "services/HostReceivers.h"

#include "engine/Material.h"
#include "frontend/Extensions.h"
#include "frontend/KeptOverlays.h"

namespace {

// Callers test the result, because an object may be absent from the scene.
engine::TextMesh* TextOf(std::string_view objectName) { return Extensions::Find<engine::TextMesh>(objectName); }

// One row of the table in SetUpTexts. The text is held as a pointer to the language manager's
// string, so SetText reads whatever that string holds when the row is handled; rowSplit is passed
// on to the fit.
struct LevelTextLine {
    const char* object;
    const std::string* text;
    bool rowSplit;
};

// The 31 text objects that take the font of the chosen language group.
constexpr const char* kLevelFontedTexts[] = {
    "ScoreFail",
    "ScorePass",
    "MenuR",
    "tuttText",
    "MenuP",
    "Menu",
    "RestartR",
    "RestartP",
    "Poused",
    "Restart",
    "PousedLife",
    "RestartLife",
    "Goal",
    "Goal2",
    "TypeOfGame",
    "TypeOfGame2",
    "tutText",
    "NextP",
    "MISHION resultP",
    "MISHION resultP2",
    "MISHION resultF",
    "MISHION resultF2",
    "outOfMovesText",
    "longOutOfMovesText",
    "ContinueText",
    "endText",
    "rateText",
    "rateButtonText",
    "killText",
    "getLifeText",
    "NoTnxText",
    // The labels of the two panels' best scores.
    "HighScoreFailLabel",
    "HighScorePassLabel",
    // and of the goal popup's.
    "HighScoreLabel",
};

// The texts of a row of buttons take the smallest character size among them.
void SameSize(const std::array<const char*, 3>& row) {
    // Rows with two buttons are padded with nullptr; such padding and names without a text object
    // are left out, so the remaining texts are still matched to each other.
    std::vector<engine::TextMesh*> meshes;
    for (const char* name : row)
        if (engine::TextMesh* mesh = name ? Extensions::Find<engine::TextMesh>(name) : nullptr) meshes.push_back(mesh);
    // The minimum of an empty range is undefined, so a row with no text found must end here.
    if (meshes.empty()) return;
    // Compares by character size and copies the smallest value before the loop writes to the
    // meshes: sizes 0.10, 0.08 and 0.09 all become 0.08. This has to follow the fitting, which
    // sets the sizes compared here.
    const auto smallest = std::ranges::min(meshes, {}, &engine::TextMesh::characterSize)->characterSize;
    for (engine::TextMesh* mesh : meshes) mesh->characterSize = smallest;
}

// Depth of the transition curtain: in front of the screens, behind the loading curtain's camera.
constexpr float kTransitionCurtainZ = -8;

}  // namespace

bool InGameManager::SoundOn() { return SoundManager::soundOn; }
bool InGameManager::MusicOn() { return SoundManager::musicOn; }

// Turns the stars saved for a level into the tier to play, 1 to 3. One star held gives tier 2 and
// two stars give tier 3, so each replay aims one star higher.
int InGameManager::StarTier(int world, int level) {
    const std::string stars = ProgressKeys::StarKey(world, level);
    const int saved = engine::PrefsStore::GetInt(stars, 0);
    // A level holds 0 to 3 stars; a saved count past them would overflow the tier.
    const int held = std::clamp(saved, 0, 3);
    // The saved value itself is left as it is in the store; the correction applies to this
    // reading.
    if (held != saved)
        engine::Log::Write("Prefs: ", engine::PrefsStore::Path(), " key ", stars, " = ", saved,
                           " is out of 0..3, read as ", held);
    int tier = held + 1;
    if (tier < 1) tier = 1;
    // Until the world has its three-star key, the saved stars are ignored and play starts at the
    // first tier.
    if (!engine::PrefsStore::HasKey(ProgressKeys::ThreeStarKey(world))) tier = 1;
    // Three stars held give 3 + 1 = 4, which has no tier of its own, so a finished level starts
    // over at tier 1.
    if (tier > 3) tier = 1;
    return tier;
}

// Writes a text into a named object and fits it. A missing object is logged and skipped, so one
// absent label does not stop the rest of the set-up.
void InGameManager::SetText(std::string_view objectName, const std::string& text, bool rowSplit) {
    engine::TextMesh* mesh = TextOf(objectName);
    if (!mesh) {
        engine::Log::Write("SetUpScene: no text object ", objectName);
        return;
    }
    mesh->text = text;
    // The fit comes after the assignment because it has to work on the new words, whose length
    // differs between languages.
    TextMeshExtensions::Fit(*mesh, rowSplit);
}

void InGameManager::SetUpTexts() {
    // The fonts come first, so that every text is fitted in the font it is drawn with.
    for (const char* name : kLevelFontedTexts)
        if (engine::TextMesh* mesh = TextOf(name)) LanguageManager::GiveChosenFont(*mesh);

    // The same string may serve several objects, such as the three restart buttons. The last
    // column is the rowSplit flag that SetText hands to the fit.
    const LevelTextLine first[] = {
        {"PousedLife", &LanguageManager::outOfLivesText, true},
        {"RestartLife", &LanguageManager::nextLifeText, true},
        {"Poused", &LanguageManager::pausedText, true},
        {"Restart", &LanguageManager::restartText, true},
        {"RestartP", &LanguageManager::restartText, true},
        {"RestartR", &LanguageManager::restartText, true},
        {"MenuR", &LanguageManager::menuText, true},
        {"MenuP", &LanguageManager::menuText, true},
        {"Menu", &LanguageManager::menuText, true},
        {"NextP", &LanguageManager::nextText, true},
        {"MISHION resultP", &LanguageManager::levelPassedText, true},
        {"MISHION resultP2", &LanguageManager::levelPassedText, true},
        {"MISHION resultF", &LanguageManager::levelFailedText, true},
        {"MISHION resultF2", &LanguageManager::levelFailedText, true},
        {"ContinueText", &LanguageManager::continueText, false},
        {"endText", &LanguageManager::endGameText, false},
        {"tuttText", &LanguageManager::tutorialText, true},
        {"HighScoreFailLabel", &LanguageManager::highScoreText, false},
        {"HighScorePassLabel", &LanguageManager::highScoreText, false},
        {"HighScoreLabel", &LanguageManager::highScoreText, false},
    };
    // All these texts must be set and fitted before the button rows below are compared, or
    // SameSize would pick from sizes that are still going to change.
    for (const LevelTextLine& line : first) SetText(line.object, *line.text, line.rowSplit);
    // The buttons of one panel read as a row: each takes the smallest size any of them was fitted to.
    for (const auto& row : {std::array<const char*, 3>{"RestartP", "MenuP", "NextP"},
                            std::array<const char*, 3>{"RestartR", "MenuR", nullptr},
                            std::array<const char*, 3>{"Restart", "Menu", nullptr}})
        SameSize(row);

    ShopPopups::ShowTexts();
    SetText("killText", LanguageManager::killPowerText, true);
    SetText("rateText", LanguageManager::doYouLikeText, true);
    SetText("rateButtonText", LanguageManager::rateText, true);
    SetText("getLifeText", LanguageManager::getLifeText, false);
    engine::SendMessage(engine::GameObject::Find("getLifeText"), "funk");
    engine::SendMessage(engine::GameObject::Find("NoTnxText"), "funk");
    SetText("NoTnxText", LanguageManager::notHvalaText, false);
    // Lends its font and material to the two video texts below, which are not in the list of
    // fonted texts. If it is missing they keep their own.
    engine::TextMesh* noThanks = TextOf("NoTnxText");
    for (const auto& [name, text, rowSplit] :
         {std::tuple{"WatchVideoText", &LanguageManager::watchVideoText, false},
          std::tuple{"WatchVideoLongText", &LanguageManager::watchVideoLongText, true}}) {
        // Font and material are replaced together and before SetText, so the text is fitted in the
        // borrowed font.
        if (engine::TextMesh* mesh = TextOf(name); mesh && noThanks) {
            mesh->font = noThanks->font;
            mesh->SetSharedMaterial(noThanks->sharedMaterial());
        }
        SetText(name, *text, rowSplit);
        engine::SendMessage(engine::GameObject::Find(name), "funk");
    }
    for (const char* name : {"ContinueText", "endText", "outOfMovesText", "longOutOfMovesText"})
        engine::SendMessage(engine::GameObject::Find(name), "funk");
}

// Fills the sound fields by looking up scene objects by name. A new sound needs a field, a row in
// this table and an audio object of exactly that name.
void InGameManager::BindSceneObjects() {
    // Each row pairs a pointer to a member with an object name. The two may differ:
    // soundConnect3Combo1 comes from the object ending in True and soundConnect3Combo1v2 from the
    // one ending in False.
    const std::pair<engine::Ref<engine::AudioSource> InGameManager::*, const char*> sounds[] = {
        {&InGameManager::soundLoadingOdlazi, "soundLoadingOdlazi"},
        {&InGameManager::soundLoading, "soundLoading"},
        {&InGameManager::soundConnect3Combo1, "soundConnect3Combo1True"},
        {&InGameManager::soundConnect3Combo1v2, "soundConnect3Combo1False"},
        {&InGameManager::soundConnect3Combo2, "soundConnect3Combo2"},
        {&InGameManager::soundConnect3Combo3, "soundConnect3Combo3"},
        {&InGameManager::soundConnect3Combo4, "soundConnect3Combo4"},
        {&InGameManager::soundConnect3Combo5, "soundConnect3Combo5"},
        {&InGameManager::soundDestroyBomb, "soundDestroyBomb"},
        {&InGameManager::soundDestroyFrozen, "soundDestroyFrozen"},
        {&InGameManager::soundDestroyInfected, "soundDestroyInfected"},
        {&InGameManager::soundDestroyStone, "soundDestroyStone"},
        {&InGameManager::soundDestroyStriped, "soundDestroyStriped"},
        {&InGameManager::soundDestroySuper, "soundDestroySuper"},
        {&InGameManager::soundExcellent, "soundExcellent"},
        {&InGameManager::soundBombAndBomb, "soundBombAndBomb"},
        {&InGameManager::soundBombAndSuper, "soundBombAndSuper"},
        {&InGameManager::soundStripedAndBomb, "soundStripedAndBomb"},
        {&InGameManager::soundStripedAndStriped, "soundStripedAndStriped"},
        {&InGameManager::soundStripedAndSuper, "soundStripedAndSuper"},
        {&InGameManager::soundSuperAndSuper, "soundSuperAndSuper"},
        {&InGameManager::soundMakeBomb, "soundMakeBomb"},
        {&InGameManager::soundMakeInfected, "soundMakeInfected"},
        {&InGameManager::soundMakeStriped, "soundMakeStriped"},
        {&InGameManager::soundMakeSuper, "soundMakeSuper"},
        {&InGameManager::soundMarvellous, "soundMarvellous"},
        {&InGameManager::soundReplaceWrong, "soundReplaceWrong"},
        {&InGameManager::soundSweet, "soundSweet"},
        {&InGameManager::soundTerrific, "soundTerrific"},
    };
    // The field takes whatever the lookup returns and nothing is logged here, so code that plays a
    // sound has to allow for an unbound field.
    for (const auto& [field, name] : sounds) this->*field = Extensions::Find<engine::AudioSource>(name);
}

// Works like BindSceneObjects, for the particle systems. The object names contain spaces and dots
// and have to match the scene letter for letter.
void InGameManager::BindParticles() {
    const std::pair<engine::Ref<engine::ParticleSystem> InGameManager::*, const char*> particles[] = {
        {&InGameManager::bljesakCrnaUbija, "Efekti bljesak crna kad pukne"},
        {&InGameManager::bljesak, "Efekti bljesak 1"},
        {&InGameManager::bljesakSpecijalna, "Efekti bljesak 1.2"},
        {&InGameManager::bljesakBomba, "Efekti bljesak 1.3"},
        {&InGameManager::bljesakPoeni, "Efekti bljesak POENI"},
        {&InGameManager::bljesakKamenPuca, "Efekti kamen puca"},
        {&InGameManager::bljesakHorizontalna1, "Efekti bljesak horizontala1"},
        {&InGameManager::bljesakVertikalna1, "Efekti bljesak vertikala1"},
        {&InGameManager::bljesakHorizontalna2, "Efekti bljesak horizontala2"},
        {&InGameManager::bljesakVertikalna2, "Efekti bljesak vertikala2"},
        {&InGameManager::bljesakHorizontalna3, "Efekti bljesak horizontala3"},
        {&InGameManager::bljesakVertikalna3, "Efekti bljesak vertikala3"},
    };
    for (const auto& [field, name] : particles) this->*field = Extensions::Find<engine::ParticleSystem>(name);
}

// Lets the launch arguments choose the level once. After that the flag keeps them from overriding
// the world and level the player has moved on to.
void InGameManager::TakeLaunchLevel() {
    if (launchLevelTaken) return;
    launchLevelTaken = true;
    const auto world = engine::LaunchArguments::Get("world");
    const auto level = engine::LaunchArguments::Get("level");
    // The arguments are independent: a world given without a level replaces LoadWorld and leaves
    // LoadLevel as it was.
    if (world) LoadWorld = *world;
    if (level) LoadLevel = *level;
}

// Builds the level in a fixed order. The launch level comes first because the three-star marker
// and StarTier below read LoadWorld and LoadLevel; the board comes near the end, once the
// counters, HUD and goal texts are bound.
void InGameManager::SetUpScene() {
    TakeLaunchLevel();
    // These three collections may still hold entries from the level before, so they are emptied
    // before anything new can be added.
    brojLopticaKojeSeKrecu.clear();
    EndOfMove.Clear();
    EndOfMoveRocket.Clear();
    ++levelInRow;
    UnlockBoosters();
    brzinaPada = 13.2f;
    brzinaRokade = 6;

    // The language object has to exist before the texts are set, and SetUpGoalTexts later finds it
    // by this same name to get its fonts. One that is already present is reused.
    if (!engine::GameObject::Find("LanguageManager")) engine::Instantiate("LanguageManager");
    HostReceivers::MakeMissing();
    SetUpTexts();
    // Tests the same key as StarTier, so the marker takes the three-star sprite exactly when the
    // saved stars begin to count for the tier.
    if (engine::PrefsStore::HasKey(ProgressKeys::ThreeStarKey(LoadWorld)))
        if (auto* marker = Extensions::Find<engine::SpriteRenderer>("Mesto za zvezdu")) marker->sprite = Zvezde3;
    // An existing life manager is reused and a new one is made if none is found. Either way it is
    // moved to the same spot, since one from another scene may stand elsewhere.
    engine::GameObject* lives = engine::GameObject::Find("LifeManager");
    if (!lives) lives = engine::Instantiate("LifeManagerAndroid");
    if (lives) lives->transform().SetPosition({-13.22245f, 22.89205f, 0});
    BindSceneObjects();

    StartCounters();
    iviceDonjeParent = engine::GameObject::Find("iviceHolder");
    SetPreviousLevel(engine::SceneManager::ActiveSceneName());
    // Here -1 stands for not chosen yet. A tier set earlier is kept, so a restart can hold its
    // tier even when the saved stars have changed meanwhile.
    if (startStars == -1) startStars = StarTier(LoadWorld, LoadLevel);

    EnterScene();
    ShowSoundSwitches();
    PlaceHud();
    engine::Application::targetFrameRate = StartScreenScript::kFrameRate;
    BindParticles();
    lopticeHolder = engine::GameObject::Find("lopticeHolder");
    // Relies on the language object found or made above, whose fonts it may hand to the goal
    // texts.
    SetUpGoalTexts();

    // PrepareBoard has to run before the table is initialised: in the other order its assign calls
    // would wipe whatever had been placed in the grid.
    PrepareBoard();
    InicijalizujTablu();
    overTable.assign(brojKolona, 0);
    if (MusicOn()) MusicLooper();
}

// Marks the three boosters as unlocked and shows their holders from global level 1 on. Below that
// the holders are hidden, while keys stored earlier are left alone.
void InGameManager::UnlockBoosters() {
    const int global = GlobalLevelNumber();
    for (const auto& [key, holder] : {std::pair{"KillPower", HolderKill}, std::pair{"ShufflePower", HolderShuffle},
                                      std::pair{"MakePower", HolderMake}}) {
        if (global >= 1) engine::PrefsStore::SetInt(key, 1);
        // The holder may be unset; the key is written all the same.
        if (holder) holder->SetActive(global >= 1);
    }
}

// Copies the start values into the running counters, so startSeconds and startMoves must be
// settled before play relies on secondsSoFar and movesSoFar.
void InGameManager::StartCounters() {
    secondsSoFar = startSeconds;
    pozicijeZaKamenPartikle.clear();
    // Alternates the music number between set-ups: 1 becomes 2, and any other value, 2 and 0
    // included, becomes 1.
    whatMusic = whatMusic == 1 ? 2 : 1;
    movesSoFar = startMoves;
    score = 0;
    endOfGame = false;
}

// Picks one of three ways in: straight from the level before, a fresh start without a loading
// curtain, or the exit animation of a curtain that is already up. The level curtain and the view
// are then handled alike for all three.
void InGameManager::EnterScene() {
    if (NextLevel) {
        engine::Log::Line("NExt LEvel");
        // The delay lets the rest of the set-up finish, including the transition curtain made
        // further down. Intro2Wait then plays the curtain's exit and, unless the first-play
        // tutorial takes over, brings up the goal popup.
        Invoke("Intro2Wait", 0.5f);
        // The request is used up here; left set, the next scene set-up would take this path again.
        NextLevel = false;
        waitForNext = true;
    } else if (!engine::GameObject::Find("LOADING")) {
        // The new curtain is placed at the main camera's position, or at the origin when there is
        // no main camera.
        const engine::Camera* view = engine::Camera::main();
        const engine::Vector3 at = view ? view->transform().position() : engine::Vector3{};
        if (engine::GameObject* curtain = loadingStuff.empty() ? nullptr : engine::Instantiate(loadingStuff, at)) {
            // The fixed name lets later code find this object again, and keeping it across scenes
            // lets it cover the next load.
            curtain->SetName(KeptOverlays::kCameraName);
            engine::KeepAcrossScenes(curtain);
        }
    } else {
        StartRoutine("LoadingAnimacijaIzlaz");
    }
    // A curtain kept from an earlier scene is reused, so that re-entering a level does not stack a
    // second one on top.
    if (!engine::GameObject::Find(KeptOverlays::kLevelCurtainName) && !intro2.empty())
        engine::Instantiate(intro2, {0, 0, kTransitionCurtainZ});
    // The kept curtains may come from the map: they look at and hang in front of the level's view, so
    // that a tap meets the same object through the curtain's camera as through the level's.
    if (const engine::Camera* view = engine::Camera::main()) KeptOverlays::LookLike(*view);
}

// Changes sprites just for what is switched off; for what is on, the sprite set in the scene
// stays. With both sound and music off the varider figure also plays its own state.
void InGameManager::ShowSoundSwitches() const {
    if (!SoundOn())
        if (auto* button = Extensions::Find<engine::SpriteRenderer>("ButtonSound")) button->sprite = soundOffSprite;
    if (!MusicOn()) {
        if (auto* button = Extensions::Find<engine::SpriteRenderer>("ButtonMusic")) button->sprite = musicOffSprite;
        if (!SoundOn())
            if (auto* varider = Extensions::Find<engine::Animator>("VARIDERp")) varider->Play("Varider kulira");
    }
}

// Finds the HUD objects and pins the top-left button group to the corner of the view, whatever the
// screen's shape.
void InGameManager::PlaceHud() {
    pauzaHolder = engine::GameObject::Find("Interfejs Gameplay_pauza");
    engine::GameObject* corner = engine::GameObject::Find("ButtonsTopLeftHolder");
    // The camera object of this name is preferred, with the main camera as the fallback.
    engine::Camera* view = Extensions::Find<engine::Camera>("Camera");
    if (!view) view = engine::Camera::main();
    if (corner && view) {
        // The orthographic size is half the visible height, and times the aspect it is half the
        // width. With size 8, aspect 0.5 and the camera at (0, 0), the corner lands at (-4, 8).
        const float size = view->orthographicSize;
        // The corner keeps its depth: at the camera's it would stand behind the ray casts' start.
        const engine::Vector3 at = view->transform().position();
        corner->transform().SetPosition({at.x - view->aspect() * size, at.y + size, corner->transform().position().z});
    }
    listicZaPoteze = Extensions::Find<engine::Animator>("Crveni Alarm telo");
    comboSpriteRenderer = Extensions::Find<engine::SpriteRenderer>("Sweet_0");
}

// Binds the four goal texts and gives them a replacement font where the chosen language needs one.
void InGameManager::SetUpGoalTexts() {
    timeSoFar1 = TextOf("timeText");
    timeSoFar2 = TextOf("timeText2");
    timeSoFar3 = TextOf("timeText3");
    timeSoFar4 = TextOf("timeText4");
    // The replacement fonts belong to the language manager object, not to its statics, so without
    // that object the texts keep the font they have.
    const auto* store = Extensions::Find<LanguageManager>("LanguageManager");
    for (engine::TextMesh* goal : {timeSoFar1.get(), timeSoFar2.get(), timeSoFar3.get(), timeSoFar4.get()}) {
        if (!goal) continue;
        // The two language lists are tested separately; a language found in both would end with
        // the Korean font, which is given last.
        if (store && LanguageManager::ChosenIn(LanguageManager::badLanguages))
            LanguageManager::GiveFont(*goal, store->fallBackFont);
        if (store && LanguageManager::ChosenIn(LanguageManager::badLanguages2))
            LanguageManager::GiveFont(*goal, store->koreanFont);
        // The size is adjusted after any font change, because another font gives the same text
        // another width.
        TextMeshExtensions::AdjustFontSize(goal, false, true, true, false);
    }
}

// Clears the state that the last level's moves may have left and sizes the grid for this one. It
// depends on brojKolona and brojVrsta already holding the new board's size.
void InGameManager::PrepareBoard() {
    brojLopticaKojeSeKrecu.clear();
    proveriLance = false;
    proveriLanceSmall = false;
    proveriRupe = false;
    potezDozvoljen = false;
    killBomb = false;
    // A colour wipe or a bomb re-arm left pending by the last level must not reach this one.
    destroyAgain = false;
    destroyBombAgainList.clear();
    // Indexed by column first and then by row, with each cell starting as an empty reference.
    glavnaMatrica.assign(brojKolona, std::vector<engine::Ref<GemScript>>(brojVrsta));
    // One entry per board cell; the cast makes the product a size_t. A board of 9 by 9 gets 81
    // entries.
    pomereneLoptice.assign(static_cast<size_t>(brojVrsta) * brojKolona, Cell{0, 0});
}

// On tall, narrow screens the view is enlarged so the board's width still fits. At an aspect of
// exactly 0.5 a size of 9.5 shows 4.75 units to each side of the centre.
void InGameManager::FitCamera() {
    if (engine::Camera* view = engine::Camera::main(); view && view->aspect() <= 0.5f) {
        view->orthographicSize = 9.5f;
        // The kept curtains were matched to the camera during scene entry, so a change of size has
        // to be passed on to them.
        KeptOverlays::LookLike(*view);
    }
    engine::Log::Line("Start Log");
}

void InGameManager::MusicLooper() {
    // Tests the switch itself, so callers may call it without checking first.
    if (!MusicOn()) return;
    if (auto* music = Extensions::Find<engine::AudioSource>("musicGame1")) music->Play();
}

// Keeps a note in the store that a life is owed while a level is paused. Coming back removes it;
// if the game is closed during the pause, the key stays behind for the next start to find.
void InGameManager::PauseChanged(bool pausedNow) {
    // After the end of the game a pause costs nothing, so no key is written. Resuming is not
    // stopped here and still clears the key.
    if (pausedNow && endOfGame) return;
    if (pausedNow)
        engine::PrefsStore::SetInt("TakeLife", 1);
    else
        engine::PrefsStore::DeleteKey("TakeLife");
    // Written out at once, because the system may end a paused application without giving it
    // another chance to save.
    engine::PrefsStore::Save();
}

void InGameManager::SetPreviousLevel(const std::string& sceneName) { StartScreenScript::previousLevel = sceneName; }
