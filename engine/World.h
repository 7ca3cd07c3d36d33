#pragma once

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/BlockAllocator.h"
#include "engine/DelayedCalls.h"
#include "engine/GameObject.h"
#include "engine/NameHash.h"
#include "engine/RoutineScheduler.h"
#include "engine/Ticking.h"
#include "engine/WorkList.h"

namespace engine {

// Everything alive, the frame loop and its schedules.
class World {
public:
    static World& Current();
    // A program that exits without a Reset ends its objects in the same order.
    ~World();

    // What the backend does inside a frame.
    struct FrameHooks {
        std::function<void()> sampleInput;
        std::function<void()> draw;
    };
    // One frame: input, Start, FrameStep, routines, delayed calls, animations, particles, drawing,
    // end-of-frame routines, destroys, a requested scene load.
    void RunFrame(float deltaTime, const FrameHooks& hooks);

    // Ends every object and schedule and resets the clock (tests, shutdown).
    void Reset();

    const std::vector<std::unique_ptr<GameObject>>& objects() const;
    GameObject* FindActive(std::string_view name) const;
    // Any object of that name (inactive ones too), in creation order.
    GameObject* FindAny(std::string_view name) const;
    // Every object of that name (inactive ones too), in creation order.
    std::span<GameObject* const> FindAll(std::string_view name) const;

    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // Objects built between these calls get their SetUp at EndBuild (whole scenes, templates).
    void BeginBuild();
    void EndBuild();

    // Registers a Ticking component for its phase, in the order of registration.
    void AddTicking(TickPhase phase, Component& component);
    void Rest(Ticking& ticking);
    void Wake(Ticking& ticking);
    // Rests a ticking whose ticks would only count its time. The ticks it misses while its
    // component is active and enabled are counted and handed over (Ticking::CountMissedTicks)
    // when it wakes, when its component stops, when the frame time changes, and at CatchUp, each
    // tick as it would have been: before or after the other members of its phase in their order.
    void RestCountingTime(Ticking& ticking);
    void CatchUp(Ticking& ticking);
    // A component whose FrameStep has nothing to do may leave the step list until something gives
    // it work again; it comes back at its place in the order, and steps in the current walk when
    // that place is still ahead.
    void RestStep(Component& component);
    void WakeStep(Component& component);

    // Scene loads happen at the end of the frame; the loader builds the objects of a scene name.
    void RequestScene(std::string name) { pendingScene_ = std::move(name); }
    std::function<void(const std::string&)> sceneBuilder;

    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Internal: called by GameObject and Component.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void Renamed(GameObject& object, const std::string& oldName);
    void ComponentAdded(Component& component);
    void BecameActive(GameObject& object);
    void ActivationChanged(GameObject& object);
    // Puts a component into the lists of the frame phases it takes part in, or takes it out, as it
    // is active and enabled now and not resting.
    void SyncLists(Component& component);
    void RequestDestroy(Object& object, float delaySeconds);

private:
    void RunStarts();
    void RunFrameSteps();
    void RunTicking(TickPhase phase);
    void RunDestroys();
    // The bodies of the end-of-frame phases, apart from their checks, which most frames stop at.
    [[gnu::noinline]] void DestroyDue();
    [[gnu::noinline]] void LoadScene();
    void DestroyNow(GameObject& object);
    // Puts the object into the name index's list of its name, or takes it out of the list it is in
    // (named as given).
    void Index(GameObject& object);
    void Unindex(GameObject& object, std::string_view name);
    void DropDestroyedEntries() const;
    void LoadPendingScene();
    void SetUpComponent(Component& component);
    void ComponentGone(Component& component);
    void SyncTicking(Ticking& ticking);
    // How many runs of its phase would have ticked it by now: the running one only once the walk
    // has passed its place.
    uint64_t TicksPassed(const Ticking& ticking) const;
    void HandOverMissedTicks(Ticking& ticking);
    void SyncStep(Component& component);
    static WorkList<Component>::Key StepKey(const Component& component);

    // Creation order. An object destroyed leaves an empty entry, dropped when the list is next
    // read from outside or once a quarter of it is empty, so that destroys do not shift the list
    // each time. Each object knows its entry.
    mutable std::vector<std::unique_ptr<GameObject>> objects_;
    mutable size_t emptyEntries_ = 0;
    // The name index: the objects of each name in creation order. An object is looked up by its
    // name as hashed when it was named, and keeps its own list.
    struct NameIndexHash : NameHash {
        using NameHash::operator();
        std::size_t operator()(const GameObject& object) const { return object.nameHash(); }
    };
    struct NameIndexEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
        bool operator()(const GameObject& object, std::string_view name) const { return object.name() == name; }
        bool operator()(std::string_view name, const GameObject& object) const { return object.name() == name; }
    };
    std::unordered_map<std::string, BlockVector<GameObject*>, NameIndexHash, NameIndexEqual,
                       BlockAllocator<std::pair<const std::string, BlockVector<GameObject*>>>>
        byName_;
    std::vector<Ref<Component>> firstSteppers_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> builtComponents_;
    // Started, enabled components with a FrameStep of their own on active objects, in object
    // creation order, then the order the components were added.
    WorkList<Component> steps_;
    uint64_t nextAddSequence_ = 0;
    // One list a phase of the active, enabled components that have work, in the order they were
    // registered.
    std::array<WorkList<Ticking>, 2> ticking_;
    uint64_t nextTickSequence_ = 0;
    // Runs of each phase and the frame time of the latest: every run since a count was handed
    // over had that time, as a change of it hands over every count first.
    struct PhaseRuns {
        uint64_t runs = 0;
        float deltaTime = 0;
    };
    std::array<PhaseRuns, 2> phaseRuns_{};
    std::vector<Ticking*> countingTime_;  // resting tickings counting their missed ticks
    // The phase being walked (none: -1) and the sequence of the member it is at.
    int walkingPhase_ = -1;
    uint64_t walkingSequence_ = 0;
    struct DestroyRequest {
        ObjectId object;
        double due;
    };
    std::vector<DestroyRequest> destroyRequests_;
    double earliestDestroy_ = std::numeric_limits<double>::infinity();  // of destroyRequests_
    std::vector<ObjectId> dueDestroys_;                                 // scratch of RunDestroys
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    int buildDepth_ = 0;
    uint64_t nextCreationIndex_ = 0;
    std::string pendingScene_;
    bool firstFrame_ = true;
};

inline World& World::Current() {
    static World world;
    return world;
}

}  // namespace engine
