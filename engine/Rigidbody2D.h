#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

// How AddForce acts: spread over the next step, or at once.
enum class ForceMode { Force, Impulse };

// Moves its object by a velocity in the plane, with linear and angular damping and optional
// gravity, once a frame in the animation phase. A kinematic body moves by its velocity only.
class Rigidbody2D : public Component, public Ticking {
    GEMFALL_COMPONENT(Rigidbody2D)
public:
    static constexpr float kGravity = 9.81f;  // world units per second², scaled by gravityScale
    static void Describe(TypeBuilder<Rigidbody2D>& type);

    Vector2 velocity;
    float angularVelocity = 0;  // degrees per second about z
    float drag = 0;             // linear damping per second
    float angularDrag = 0.05f;
    float gravityScale = 0;
    float mass = 1;
    bool isKinematic = false;

    void SetUp() override;
    void Tick(float deltaTime) override;

    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);

private:
    float InverseMass() const;
    Vector2 force_;
};

}  // namespace engine
