#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/EnabledFlag.h"
#include "engine/MessageArg.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/TypeInfo.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Ticking;

// A behaviour attached to a game object. The frame loop calls the entry points; routines,
// delayed calls, messages and animation events reach the methods the class declares by name.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    virtual const TypeInfo& Type() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Entry points, by role.
    // Builds what the fields name (tables, lists) for a component made on an inactive object, so
    // that showing it later allocates nothing; nothing it does is seen before its SetUp.
    virtual void Preload() {}
    virtual void SetUp() {}
    virtual void Start() {}
    virtual void FrameStep() {}
    virtual void PauseChanged(bool /*paused*/) {}
    virtual void Quit() {}
    // An input gate steps before every other component.
    virtual bool StepsFirst() const { return false; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    EnabledFlag enabled{true, {this}};
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Stepwise routines, by name from the class's method table or as a routine object.
    RoutineHandle StartRoutine(std::string_view name, const MessageArg& arg = {});
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Delayed calls of named methods.
    void Invoke(std::string_view name, float seconds);
    void InvokeRepeating(std::string_view name, float seconds, float repeatRate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Calls a named method of this component now; false when the class has no such method.
    bool CallMethod(std::string_view name, const MessageArg& arg = {});

private:
    friend struct EnabledChange;
    friend class GameObject;
    friend class World;
    void EnabledChanged();
    friend class RoutineScheduler;
    GameObject* owner_ = nullptr;
    uint32_t routineCount_ = 0;  // running routines, so that stopping those of a component without any is free
    bool setUpDone_ = false;
    bool started_ = false;
    bool stepsEachFrame_ = true;  // the type's, cached when the component is added
    bool stepsInOrder_ = false;   // has a FrameStep of its own and is no input gate
    bool stepResting_ = false;    // out of the step list until given work (World::RestStep)
    uint64_t addSequence_ = 0;    // order of adding, across the world
    Ticking* ticking_ = nullptr;  // set when the component registers for a later phase of the frame
};

}  // namespace engine

// The boilerplate of a component class: its type name, type table and copy.
#define GEMFALL_COMPONENT(T)                                                                                           \
public:                                                                                                                \
    static constexpr const char* kTypeName = #T;                                                                       \
    const ::engine::TypeInfo& Type() const override { return ::engine::TypeInfo::Of<T>(); }                            \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<T>(*this); }
