/*
 * Checks how a 2D body turns impulses, forces, drag and gravity into velocity and position over
 * steps of 1/60 s. A test sets fields on a body, runs Step for some frames and compares the result
 * with the formula, so Step(60) stands for one second of motion. The expected values lean on the
 * defaults of an untouched body: no drag and no gravity.
 */
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Rigidbody2D.h"
#include "engine/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Bodies : public EngineFixture {
protected:
    Rigidbody2D* Body() { return GameObject::Create("body")->AddComponent<Rigidbody2D>(); }
    static constexpr float kStep = 1.0f / 60;
};

TEST_F(Bodies, ImpulseChangesVelocityAtOnceByMass) {
    Rigidbody2D* body = Body();
    body->mass = 2;
    body->AddForce({4, -2}, ForceMode::Impulse);
    // 4 / 2 and -2 / 2 are there before any step; one second at that speed then gives the same
    // numbers as a position.
    EXPECT_FLOAT_EQ(body->velocity.x, 2);
    EXPECT_FLOAT_EQ(body->velocity.y, -1);
    Step(60);
    EXPECT_NEAR(body->transform().position().x, 2, 1e-3);
    EXPECT_NEAR(body->transform().position().y, -1, 1e-3);
}

TEST_F(Bodies, ForceActsOverTheNextStepOnly) {
    Rigidbody2D* body = Body();
    body->mass = 2;
    body->AddForce({60, 0});
    Step();
    // 60 / 2 / 60 = 0.5. The second step must leave it at 0.5, since the first one used the force
    // up.
    EXPECT_NEAR(body->velocity.x, 60 / 2.0f * kStep, 1e-5);
    Step();
    EXPECT_NEAR(body->velocity.x, 60 / 2.0f * kStep, 1e-5);
}

TEST_F(Bodies, DragDampsVelocityAndSpin) {
    Rigidbody2D* body = Body();
    body->drag = 2;
    body->angularDrag = 1;
    body->velocity = {10, 0};
    body->angularVelocity = 90;
    Step(60);
    // Each step divides by 1 + drag * step, a factor of 30/31 here, which takes 10 down to about
    // 1.4 in 60 steps.
    EXPECT_NEAR(body->velocity.x, 10 * std::pow(1 / (1 + 2 * kStep), 60.0f), 1e-3);
    EXPECT_NEAR(body->angularVelocity, 90 * std::pow(1 / (1 + kStep), 60.0f), 1e-3);
    EXPECT_GT(body->transform().localEulerAngles.z, 0);
    EXPECT_LT(body->velocity.x, 2);
}

TEST_F(Bodies, GravityOnlyWhenScaledAndKinematicIgnoresForces) {
    Rigidbody2D* still = Body();
    Rigidbody2D* falling = Body();
    falling->gravityScale = 1;
    Rigidbody2D* kinematic = Body();
    kinematic->isKinematic = true;
    kinematic->gravityScale = 1;
    kinematic->velocity = {1, 0};
    kinematic->AddForce({100, 100}, ForceMode::Impulse);
    Step(60);
    EXPECT_FLOAT_EQ(still->transform().position().y, 0);
    // Sixty steps of 1/60 s add up to one second, so the speed gained equals kGravity itself.
    EXPECT_NEAR(falling->velocity.y, -Rigidbody2D::kGravity, 1e-3);
    EXPECT_FLOAT_EQ(kinematic->velocity.x, 1);
    EXPECT_NEAR(kinematic->transform().position().x, 1, 1e-3);
    EXPECT_FLOAT_EQ(kinematic->transform().position().y, 0);
}

TEST_F(Bodies, SceneFields) {
    SceneLoader::BuildFromText(
        R"(<scene><object name="coin"><Rigidbody2D velocity="0 3" drag="0.5" mass="0"/></object></scene>)", "test");
    auto* body = GameObject::Find("coin")->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->velocity.y, 3);
    body->AddForce({0, 1}, ForceMode::Impulse);  // no mass: taken as the smallest one, not a division by zero
    EXPECT_TRUE(std::isfinite(body->velocity.y));
}

}  // namespace
