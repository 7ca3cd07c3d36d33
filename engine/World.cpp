/*
 * Owns the game objects and drives the frame: clock, starts, steps, routines, ticks, drawing, then
 * destroys and a scene load. A component enters through ComponentAdded and gets its SetUp at once,
 * at the end of a build or when its object first shows. From then on the Sync methods keep its
 * place in the work lists in line with its state. Those lists hold raw pointers, so ComponentGone
 * has to run before a component is freed. Creation indices order both the objects and the lists of
 * the name index.
 */
#include "engine/World.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <typeinfo>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {

template <typename T>
void EraseDead(std::vector<Ref<T>>& refs) {
    refs.erase(std::remove_if(refs.begin(), refs.end(), [](const Ref<T>& r) { return !r; }), refs.end());
}
}  // namespace

World::~World() { Reset(); }

// The creation index is set before indexing because the name list is sorted by it. The list index
// is the slot the object is about to take, by which DestroyNow finds it again.
GameObject* World::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->creationIndex_ = nextCreationIndex_++;
    Index(*raw);
    raw->listIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return raw;
}

// Runs when the object already has its new name: Index looks that up, while Unindex needs the old
// one to find the entry to drop. Unindex goes first because Index overwrites the object's list
// pointer.
void World::Renamed(GameObject& object, const std::string& oldName) {
    if (Transform* parent = object.transform().parent()) parent->HierarchyChanged();
    Unindex(object, oldName);
    Index(object);
}

void World::Index(GameObject& object) {
    auto it = byName_.find(object);
    if (it == byName_.end()) it = byName_.try_emplace(object.name()).first;
    auto& list = it->second;
    // Keep creation order within a name; a new object goes last.
    if (list.empty() || list.back()->creationIndex_ < object.creationIndex_) {
        list.push_back(&object);
    } else {
        // Reached when an older object is renamed into the list: with indices 3 and 7 present, 5
        // goes in before the 7.
        auto at = std::upper_bound(list.begin(), list.end(), &object,
                                   [](GameObject* a, GameObject* b) { return a->creationIndex_ < b->creationIndex_; });
        list.insert(at, &object);
    }
    // The pointer survives later growth of the map, since an unordered_map keeps its elements in
    // place when it rehashes.
    object.nameList_ = &list;
}

// An object that is in no list is left alone, so a second call does nothing. The entry of a name
// is dropped with its last object, but only if the name given leads to the very list that became
// empty.
void World::Unindex(GameObject& object, std::string_view name) {
    auto* list = std::exchange(object.nameList_, nullptr);
    if (!list) return;
    // The list is in creation order: the object is found without reading the others' names.
    const auto at = std::lower_bound(list->begin(), list->end(), object.creationIndex_,
                                     [](const GameObject* a, uint64_t index) { return a->creationIndex_ < index; });
    if (at != list->end() && *at == &object) list->erase(at);
    if (!list->empty()) return;
    if (auto it = byName_.find(name); it != byName_.end() && &it->second == list) byName_.erase(it);
}

GameObject* World::FindActive(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* object : it->second)
        if (object->activeInHierarchy()) return object;
    return nullptr;
}

GameObject* World::FindAny(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

// The span looks straight into the index: creating, destroying or renaming an object of this name
// can invalidate it, so a caller doing that while iterating needs a copy.
std::span<GameObject* const> World::FindAll(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return {};
    return it->second;
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    // Builds nest: at depth 2 the inner call leaves 1 and returns, and the outermost call sets up
    // what both built.
    if (--buildDepth_ > 0) return;
    // Swap out first: a SetUp may build more objects.
    std::vector<Ref<Component>> built;
    built.swap(builtComponents_);
    size_t hiddenTicking = 0;
    for (const auto& ref : built) {
        Component* component = ref.get();
        if (!component) continue;
        if (component->gameObject().activeInHierarchy()) {
            SetUpComponent(*component);
        } else {
            // A hidden component is only preloaded here; its SetUp comes through BecameActive.
            component->Preload();
            if (component->Type().asTicking) ++hiddenTicking;
        }
    }
    // Room in the phase lists for the hidden ones, so that registering when they show does not grow them.
    if (hiddenTicking > 0)
        for (auto& list : ticking_) list.ReserveMore(hiddenTicking);
    // The list's storage serves the next build.
    built.clear();
    // Swaps only into an empty, smaller list, so components queued by a build begun meanwhile are
    // not lost.
    if (builtComponents_.empty() && builtComponents_.capacity() < built.capacity()) builtComponents_.swap(built);
}

void World::ComponentAdded(Component& component) {
    const TypeInfo& type = component.Type();
    component.stepsEachFrame_ = type.stepsEachFrame;
    component.addSequence_ = nextAddSequence_++;
    // First steppers are not counted in listed_: RunFrameSteps checks whether they are active at
    // each visit, so a change of activation has nothing to update for them.
    if (component.StepsFirst())
        firstSteppers_.emplace_back(&component);
    else if (type.stepsEachFrame)
        ++component.gameObject().listed_;
    component.stepsInOrder_ = type.stepsEachFrame && !component.StepsFirst();
    // Nothing can tell a Start that does nothing from one not yet run.
    if (type.hasStart)
        pendingStart_.emplace_back(&component);
    else
        component.started_ = true;
    // A component without a Start counts as started by now and can enter the step list here; one
    // with a Start enters in RunStarts.
    SyncLists(component);
    if (buildDepth_ > 0)
        builtComponents_.emplace_back(&component);
    else if (component.gameObject().activeInHierarchy())
        SetUpComponent(component);
}

// Object 4's components with sequences 9 and 12 step before object 5's with sequence 7. The lists
// search by this key, so neither number may change while the component is listed.
WorkList<Component>::Key World::StepKey(const Component& component) {
    return {component.gameObject().creationIndex_, component.addSequence_};
}

void World::SyncLists(Component& component) {
    if (component.ticking_) SyncTicking(*component.ticking_);
    SyncStep(component);
}

// Can be repeated freely: adding a listed component or removing an absent one changes nothing.
void World::SyncStep(Component& component) {
    if (!component.stepsInOrder_ || !component.started_) return;
    if (!component.stepResting_ && component.isActiveAndEnabled())
        steps_.Add(StepKey(component), &component);
    else
        steps_.Remove(StepKey(component), &component);
}

void World::SyncTicking(Ticking& ticking) {
    WorkList<Ticking>& list = ticking_[static_cast<size_t>(ticking.phase_)];
    const bool activeAndEnabled = ticking.tickOwner_->isActiveAndEnabled();
    // Missed ticks count only while the ticking rests in counting mode and its component is active
    // and enabled. Callers change the flags first, then come here: entering that state notes the
    // current run as the baseline, and leaving it hands over what was missed.
    if (const bool counting = ticking.countsTime_ && ticking.resting_ && activeAndEnabled;
        counting != ticking.counting_) {
        if (counting) {
            ticking.countedTo_ = TicksPassed(ticking);
            countingTime_.push_back(&ticking);
        } else {
            HandOverMissedTicks(ticking);
            std::erase(countingTime_, &ticking);
        }
        ticking.counting_ = counting;
    }
    if (!ticking.resting_ && activeAndEnabled)
        list.Add({ticking.tickSequence_, 0}, &ticking);
    else
        list.Remove({ticking.tickSequence_, 0}, &ticking);
}

// A run is added before its walk begins, so members still ahead have one fewer. With 8 runs and
// the walk at sequence 3, sequence 5 has passed 7 and sequence 2 has passed 8. The member being
// ticked also has 8, so resting from its own Tick does not count that tick as missed.
uint64_t World::TicksPassed(const Ticking& ticking) const {
    const uint64_t runs = phaseRuns_[static_cast<size_t>(ticking.phase_)].runs;
    const bool ahead = walkingPhase_ == static_cast<int>(ticking.phase_) && ticking.tickSequence_ > walkingSequence_;
    return ahead ? runs - 1 : runs;
}

// With a baseline of 7 and 10 passed, three ticks are handed over at the phase's frame time.
// Moving the baseline up keeps a second call from delivering them again.
void World::HandOverMissedTicks(Ticking& ticking) {
    const uint64_t passed = TicksPassed(ticking);
    if (passed > ticking.countedTo_)
        ticking.CountMissedTicks(phaseRuns_[static_cast<size_t>(ticking.phase_)].deltaTime,
                                 passed - ticking.countedTo_);
    ticking.countedTo_ = passed;
}

// listed_ counts the object's ordered steppers and registered tickings, so objects with neither
// skip the loop.
void World::ActivationChanged(GameObject& object) {
    if (object.listed_ == 0) return;
    for (const auto& component : object.components_) SyncLists(*component);
}

// The component's object must still be alive, as the step key reads it. Time counted but not yet
// handed over is dropped. The counts in listed_ are left to the caller.
void World::ComponentGone(Component& component) {
    if (component.stepsInOrder_) steps_.Remove(StepKey(component), &component);
    if (Ticking* ticking = component.ticking_) {
        ticking_[static_cast<size_t>(ticking->phase_)].Remove({ticking->tickSequence_, 0}, ticking);
        if (ticking->counting_) std::erase(countingTime_, ticking);
        ticking->counting_ = false;
    }
}

void World::SetUpComponent(Component& component) {
    if (component.setUpDone_) return;
    // Marked before the call, so a SetUp that leads back here does not run twice.
    component.setUpDone_ = true;
    component.SetUp();
}

void World::BecameActive(GameObject& object) {
    // During a build nothing is done, as the outermost EndBuild looks at activity itself.
    if (buildDepth_ > 0) return;
    // Components of an object that was inactive when built get their SetUp when it first shows.
    for (size_t i = 0; i < object.components_.size(); ++i) SetUpComponent(*object.components_[i]);
}

void World::AddTicking(TickPhase phase, Component& component) {
    const auto asTicking = component.Type().asTicking;
    Ticking* ticking = asTicking ? asTicking(component) : nullptr;
    // Sequence 0 means not registered, which is why numbering starts at 1; registering again is
    // ignored.
    if (!ticking || ticking->tickSequence_ != 0) return;
    ticking->tickOwner_ = &component;
    ticking->tickSequence_ = ++nextTickSequence_;
    ticking->phase_ = phase;
    ticking->resting_ = false;
    component.ticking_ = ticking;
    ++component.gameObject().listed_;
    SyncTicking(*ticking);
}

void World::Rest(Ticking& ticking) {
    // A ticking that rests while counting passes this check and turns into a plain rest, which
    // hands over its missed ticks.
    if (ticking.tickSequence_ == 0 || (ticking.resting_ && !ticking.countsTime_)) return;
    ticking.resting_ = true;
    ticking.countsTime_ = false;
    SyncTicking(ticking);
}

void World::Wake(Ticking& ticking) {
    if (ticking.tickSequence_ == 0 || !ticking.resting_) return;
    ticking.resting_ = false;
    ticking.countsTime_ = false;
    SyncTicking(ticking);
}

void World::RestCountingTime(Ticking& ticking) {
    // A plain rest is not turned into a counting one; it has to be woken first.
    if (ticking.tickSequence_ == 0 || ticking.resting_) return;
    ticking.resting_ = true;
    ticking.countsTime_ = true;
    SyncTicking(ticking);
}

// The ticking goes on resting and counting, from the new baseline.
void World::CatchUp(Ticking& ticking) {
    if (ticking.counting_) HandOverMissedTicks(ticking);
}

void World::RestStep(Component& component) {
    if (component.stepResting_) return;
    component.stepResting_ = true;
    SyncStep(component);
}

void World::WakeStep(Component& component) {
    if (!component.stepResting_) return;
    component.stepResting_ = false;
    SyncStep(component);
}

// Only queues the request. A negative delay counts as zero, and at time 12 a delay of 0.5 is due
// at 12.5. The target is kept by id, so it may be gone by then.
void World::RequestDestroy(Object& object, float delaySeconds) {
    destroyRequests_.push_back({object.objectId(), Time::timeAsDouble + std::max(0.0f, delaySeconds)});
    earliestDestroy_ = std::min(earliestDestroy_, destroyRequests_.back().due);
    if (delaySeconds <= 0 && typeid(object) == typeid(GameObject))
        static_cast<GameObject&>(object).destroyPending_ = true;
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    // Starts may add components: walk by index over what was pending when the phase began.
    const size_t count = pendingStart_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = pendingStart_[i].get();
        // Components not set up, inactive or disabled stay pending and are tried again next frame.
        if (!component || !component->setUpDone_ || !component->isActiveAndEnabled()) continue;
        // Set before SyncLists, which ignores the step of a component not yet started. Being
        // listed before Start runs, it can step in this same frame, and a RestStep made inside
        // Start takes effect.
        component->started_ = true;
        SyncLists(*component);
        component->Start();
        pendingStart_[i] = nullptr;
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Ref<Component>& r) { return !r || r->started_; }),
                        pendingStart_.end());
}

void World::RunFrameSteps() {
    // The size is read anew each pass, so a first stepper appended meanwhile is reached too,
    // though it steps only if it has already started.
    for (size_t i = 0; i < firstSteppers_.size(); ++i) {
        Component* component = firstSteppers_[i].get();
        if (component && component->started_ && component->isActiveAndEnabled()) component->FrameStep();
    }
    // Objects made during the phase wait for the next frame.
    steps_.Walk({nextCreationIndex_, 0}, [](Component* component) { component->FrameStep(); });
}

void World::RunTicking(TickPhase phase) {
    PhaseRuns& phaseRuns = phaseRuns_[static_cast<size_t>(phase)];
    // Comparing bits makes the test exact, and a NaN frame time equals itself instead of looking
    // like a change at each run. If four ticks were missed at 0.016 and the time is now 0.020,
    // those four are handed over at 0.016 before the new value is stored.
    if (std::bit_cast<uint32_t>(phaseRuns.deltaTime) != std::bit_cast<uint32_t>(Time::deltaTime)) {
        // The missed ticks counted so far had the old frame time.
        for (Ticking* ticking : countingTime_)
            if (ticking->phase_ == phase) HandOverMissedTicks(*ticking);
        phaseRuns.deltaTime = Time::deltaTime;
    }
    ++phaseRuns.runs;
    walkingPhase_ = static_cast<int>(phase);
    // Components registered during the phase wait for the next frame.
    ticking_[static_cast<size_t>(phase)].Walk({nextTickSequence_ + 1, 0}, [this](Ticking* ticking) {
        walkingSequence_ = ticking->tickSequence_;
        ticking->Tick(Time::deltaTime);
    });
    // -1 matches no phase, so outside a walk TicksPassed gives the full run count.
    walkingPhase_ = -1;
}

void World::RunFrame(float deltaTime, const FrameHooks& hooks) {
    // The first frame after construction or Reset runs all its phases but leaves the clock alone
    // and ignores deltaTime.
    if (firstFrame_) {
        firstFrame_ = false;
    } else {
        ++Time::frameCount;
        Time::unscaledDeltaTime = deltaTime;
        // At a time scale of 0.5, a frame of 0.02 moves game time by 0.01 and real time by 0.02.
        // The sum is kept in double and the float is derived from it, so float rounding does not
        // build up.
        Time::deltaTime = deltaTime * Time::timeScale;
        Time::timeAsDouble += Time::deltaTime;
        Time::time = static_cast<float>(Time::timeAsDouble);
        Time::realtimeSinceStartup += deltaTime;
    }
    if (hooks.sampleInput) hooks.sampleInput();
    RunStarts();
    RunFrameSteps();
    routines_.ResumeWaiting();
    delayedCalls_.RunDue();
    RunTicking(TickPhase::Animation);
    RunTicking(TickPhase::Particles);
    if (hooks.draw) hooks.draw();
    routines_.ResumeEndOfFrame();
    // Destroys come after drawing and the end-of-frame routines, so objects doomed during this
    // frame still take part in both. The scene load is last, so what it builds first runs in the
    // next frame.
    RunDestroys();
    LoadPendingScene();
}

void World::RunDestroys() {
    // Most frames only wait for delayed ones, or have none: nothing is due before the earliest,
    // and with nothing destroyed there is nothing to tidy.
    if (earliestDestroy_ > Time::timeAsDouble + Time::kTimeTolerance) return;
    DestroyDue();
}

void World::DestroyDue() {
    const double now = Time::timeAsDouble + Time::kTimeTolerance;
    // Destroying may queue more destroys (a routine frame's locals): loop until none is due.
    while (earliestDestroy_ <= now) {
        std::vector<ObjectId>& due = dueDestroys_;
        due.clear();
        // The requests not yet due keep their order.
        size_t kept = 0;
        earliestDestroy_ = std::numeric_limits<double>::infinity();
        for (const DestroyRequest& request : destroyRequests_) {
            if (request.due <= now) {
                due.push_back(request.object);
            } else {
                // Compacts in place, as the write position cannot pass the read position. At time
                // 5, requests due at 5, 9 and 5 leave the 9 in slot 0 and make it the earliest.
                destroyRequests_[kept++] = request;
                earliestDestroy_ = std::min(earliestDestroy_, request.due);
            }
        }
        // The queue is trimmed before anything is destroyed, so requests made by destructors are
        // appended behind the kept ones and seen by the next pass.
        destroyRequests_.resize(kept);
        if (due.empty()) break;
        for (ObjectId id : due) {
            Object* object = Object::Lookup(id);
            if (!object) continue;  // destroying twice is harmless
            // Objects are game objects or components, and both classes below are final.
            if (typeid(*object) == typeid(GameObject)) {
                DestroyNow(*static_cast<GameObject*>(object));
            } else {
                auto* component = static_cast<Component*>(object);
                if (typeid(*component) == typeid(Transform)) continue;  // a transform goes with its object
                routines_.StopAll(*component);
                delayedCalls_.CancelAll(*component);
                ComponentGone(*component);
                // Both flags outlive ComponentGone and are read here while the component still
                // exists; its entry is erased last.
                if (component->stepsInOrder_) --component->gameObject().listed_;
                if (component->ticking_) --component->gameObject().listed_;
                auto& list = component->gameObject().components_;
                list.erase(
                    std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; }),
                    list.end());
            }
        }
    }
    // Empty entries are part of the size: of 100 entries, 25 empty ones stay and 26 trigger the
    // cleanup.
    if (emptyEntries_ * 4 > objects_.size()) DropDestroyedEntries();
    EraseDead(firstSteppers_);
}

void World::DestroyNow(GameObject& object) {
    // Children first, each through the same path, then this object.
    while (!object.transform().children().empty()) DestroyNow(object.transform().children().back()->gameObject());
    for (const auto& component : object.components_) {
        routines_.StopAll(*component);
        delayedCalls_.CancelAll(*component);
        ComponentGone(*component);
    }
    object.transform().DetachFromParent();
    Unindex(object, object.name());
    const size_t index = object.listIndex_;
    // Ownership leaves the slot while the slot itself stays, so the list indices of other objects
    // remain valid. The empty entry is counted before the object is deleted at the closing brace,
    // so a destructor that reads objects() finds the count right.
    if (index < objects_.size() && objects_[index].get() == &object) {
        // Out of the list first: a destructor may add objects, and the list with them.
        const std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
        ++emptyEntries_;
    }  // deletes the object and its components
}

// Callers see no empty entries, but a later call may shift positions.
const std::vector<std::unique_ptr<GameObject>>& World::objects() const {
    DropDestroyedEntries();
    return objects_;
}

void World::DropDestroyedEntries() const {
    if (emptyEntries_ == 0) return;
    emptyEntries_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        // With A, an empty entry and C, C moves to slot 1 and its list index follows.
        if (kept != i) {
            objects_[kept] = std::move(objects_[i]);
            objects_[kept]->listIndex_ = kept;
        }
        ++kept;
    }
    objects_.resize(kept);
}

void World::LoadPendingScene() {
    if (!pendingScene_.empty()) LoadScene();
}

void World::LoadScene() {
    // The request is taken out first, so one made while building this scene is kept for the end of
    // the next frame.
    const std::string scene = std::move(pendingScene_);
    pendingScene_.clear();
    // Every root not kept across scenes goes, with its children.
    DropDestroyedEntries();
    // Ids are collected because destroying changes the list, and a root may be gone by its turn.
    // Only roots are asked whether they are kept: a child goes with its root whatever its own
    // setting.
    std::vector<ObjectId> doomed;
    for (const auto& object : objects_)
        if (!object->transform().parent() && !object->keepAcrossScenes()) doomed.push_back(object->objectId());
    for (ObjectId id : doomed)
        if (auto* object = static_cast<GameObject*>(Object::Lookup(id))) DestroyNow(*object);
    DropDestroyedEntries();
    if (sceneBuilder) sceneBuilder(scene);
}

// Entries are dropped first because the loop dereferences each one. Indices and fresh sizes let a
// handler add objects or components, which are then told too.
void World::BroadcastPause(bool paused) {
    DropDestroyedEntries();
    for (size_t i = 0; i < objects_.size(); ++i)
        for (size_t c = 0; c < objects_[i]->components_.size(); ++c) objects_[i]->components_[c]->PauseChanged(paused);
}

void World::BroadcastQuit() {
    DropDestroyedEntries();
    for (size_t i = 0; i < objects_.size(); ++i)
        for (size_t c = 0; c < objects_[i]->components_.size(); ++c) objects_[i]->components_[c]->Quit();
}

void World::Reset() {
    // Schedules and work lists are emptied before the objects go, so none of them holds a pointer
    // to a freed component.
    routines_.Clear();
    delayedCalls_.Clear();
    steps_.Clear();
    for (auto& entries : ticking_) entries.Clear();
    countingTime_.clear();
    phaseRuns_ = {};
    // Objects may refer to each other from destructors: take them out of the lists first.
    DropDestroyedEntries();
    std::vector<std::unique_ptr<GameObject>> all;
    all.swap(objects_);
    emptyEntries_ = 0;
    // The pointers lead into the name index, so they are cut before it is cleared.
    for (const auto& object : all) object->nameList_ = nullptr;
    byName_.clear();
    // No transform keeps links to children that may be deleted before it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->transform().children_.clear();
    all.clear();
    firstSteppers_.clear();
    pendingStart_.clear();
    builtComponents_.clear();
    // Emptied after the objects, so requests queued by their destructors go as well.
    destroyRequests_.clear();
    earliestDestroy_ = std::numeric_limits<double>::infinity();
    buildDepth_ = 0;
    pendingScene_.clear();
    // The next frame again leaves the clock at its start. The creation and tick counters are not
    // reset, so later numbers still rise.
    firstFrame_ = true;
    Time::Reset();
}

}  // namespace engine
