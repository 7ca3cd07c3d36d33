/*
 * Integrates a body's motion each tick: AddForce changes the velocity at once for an impulse and
 * otherwise adds to a sum, which Tick turns into velocity together with gravity and damping. The
 * position then moves by the already updated velocity, so the order of the steps matters.
 */
#include "engine/Rigidbody2D.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(Rigidbody2D);

namespace {
constexpr float kMinimumMass = 0.0001f;
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& type) {
    type.Field("velocity", &Rigidbody2D::velocity)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("isKinematic", &Rigidbody2D::isKinematic);
}

void Rigidbody2D::SetUp() { World::Current().AddTicking(TickPhase::Animation, *this); }

float Rigidbody2D::InverseMass() const { return 1.0f / std::max(mass, kMinimumMass); }

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
    if (isKinematic) return;
    if (mode == ForceMode::Impulse) {
        velocity = velocity + force * InverseMass();
    } else {
        force_ = force_ + force;
    }
}

void Rigidbody2D::Tick(float deltaTime) {
    if (!isKinematic) {
        velocity = velocity + (force_ * InverseMass() + Vector2{0, -kGravity * gravityScale}) * deltaTime;
        // Dividing by 1 + drag * deltaTime slows the body without reversing it: drag 2 over 0.5 s
        // halves the velocity.
        velocity = velocity * (1.0f / (1.0f + std::max(drag, 0.0f) * deltaTime));
        angularVelocity /= 1.0f + std::max(angularDrag, 0.0f) * deltaTime;
    }
    // Cleared for kinematic bodies too, so a force added before the switch does not act later.
    force_ = {};
    transform().Translate(Vector3(velocity * deltaTime));
    Vector3 angles = transform().localEulerAngles;
    angles.z += angularVelocity * deltaTime;
    transform().localEulerAngles = angles;
}

}  // namespace engine
