/*
 * Builds scenes once straight from their text and then repeatedly from a file of the same text,
 * and requires the same world, SetUp calls and log lines each time. PlanProbe components note
 * their SetUp in a shared list, and DescribeWorld turns the living objects into comparable text.
 * Run empties world, list and log before a build, so what it returns belongs to that build alone.
 * The build from text is the reference for the builds through BuildScene.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "tests/support/ScratchSceneFolder.h"

using namespace engine;

namespace {

// Shared by the probes of whichever build is running, in call order. A leftover entry would spoil
// the next comparison, so both the fixture's SetUp and Run clear it.
std::vector<std::string> setUps;

class PlanProbe : public Component {
    GEMFALL_COMPONENT(PlanProbe)
public:
    static void Describe(TypeBuilder<PlanProbe>& type) {
        // These names are the attributes the scene texts below use, such as count="1" and
        // target="Late".
        type.Field("count", &PlanProbe::count).Field("target", &PlanProbe::target);
    }
    // The count is read at this moment, so an entry also shows whether the fields were filled
    // before SetUp ran.
    void SetUp() override { setUps.push_back(name() + " " + std::to_string(count)); }
    int count = 0;
    Ref<GameObject> target;
};
GEMFALL_REGISTER_COMPONENT(PlanProbe);

// The world's objects in creation order with their parents, transforms, flags and probes.
std::string DescribeWorld() {
    std::ostringstream out;
    for (const auto& object : World::Current().objects()) {
        const Transform& t = object->transform();
        out << object->name() << " in=" << (t.parent() ? t.parent()->name() : "-") << " layer=" << object->layer
            << " active=" << object->activeSelf() << " keep=" << object->keepAcrossScenes()
            << " at=" << t.localPosition.x << "," << t.localPosition.y << " rot=" << t.localEulerAngles.z
            << " scale=" << t.localScale.x;
        // Probes are printed in component order, which makes a changed order visible. One with
        // count 1 that points at Late gives "[1 -> Late]", and an unset target gives "-".
        for (const auto& component : object->components())
            if (const auto* probe = dynamic_cast<const PlanProbe*>(component.get()))
                out << " [" << probe->count << " -> " << (probe->target ? probe->target->name() : "-") << "]";
        out << "\n";
    }
    return out.str();
}

// Components after children, an instance between objects, names pointing forwards and into the
// instance, an inactive and a kept object, and a value that does not read.
constexpr const char* kScene = R"(<scene>
  <object name="Board" layer="4" position="1 2 3">
    <PlanProbe count="1" target="Late"/>
    <object name="Row" rotation="0 0 90" active="false"><PlanProbe count="2" target="Board"/></object>
    <PlanProbe count="3" target="Cap/Tip"/>
    <instance template="Cap" name="Cap" position="5 6 0"/>
    <PlanProbe count="x"/>
  </object>
  <object name="Late" scale="2 2 2" keep="true"><PlanProbe count="4" target="Row"/></object>
</scene>)";

// Tip points up at the root of its own template, while the root points at Board, an object outside
// the template that exists only in the scene holding the instance.
constexpr const char* kCap = R"(<template><object name="Cap">
  <object name="Tip"><PlanProbe count="5" target="Cap"/></object><PlanProbe count="6" target="Board"/>
</object></template>)";

class KeptSceneBuild : public ScratchSceneFolder {
protected:
    void SetUp() override {
        ScratchSceneFolder::SetUp();
        setUps.clear();
    }
    // What one build leaves: the world, the SetUps in order and the log.
    struct Built {
        std::string world;
        std::vector<std::string> setUps;
        std::vector<std::string> log;
    };
    template <typename Build>
    Built Run(Build&& build) {
        // The world is reset before the log is cleared, so anything the teardown reports is
        // dropped too.
        World::Current().Reset();
        setUps.clear();
        Log::Clear();
        build();
        return {DescribeWorld(), setUps, Log::Lines()};
    }
};

TEST_F(KeptSceneBuild, AKeptSceneBuildsAsItsTextDoesEveryTime) {
    Write("scenes/Plan.xml", kScene);
    // The text build needs this file as well, because kScene takes its instance from the template.
    Write("templates/Cap.xml", kCap);
    // The text is built under the file's own path, so that reports naming their source can match
    // those of the file builds.
    const Built fromText = Run([] { SceneLoader::BuildFromText(kScene, "scenes/Plan.xml"); });
    // Without this check two worlds that both lack the instance would compare equal and prove
    // nothing.
    ASSERT_NE(fromText.world.find("Tip in=Cap"), std::string::npos) << fromText.world;
    ASSERT_EQ(fromText.log.size(), 1u) << "the count that does not read";
    for (int build = 0; build < 3; ++build) {
        // Build 0 is the first from the file, build 1 repeats it with nothing forgotten, and build
        // 2 follows a ForgetTemplates. All three must match the text build.
        if (build == 2) SceneLoader::ForgetTemplates();
        const Built kept = Run([] { EXPECT_TRUE(SceneLoader::BuildScene("Plan")); });
        EXPECT_EQ(kept.world, fromText.world) << "build " << build;
        EXPECT_EQ(kept.setUps, fromText.setUps) << "build " << build;
        EXPECT_EQ(kept.log, fromText.log) << "build " << build;
    }
}

TEST_F(KeptSceneBuild, WhatABuildReportsIsReportedByEachBuildOfAKeptFile) {
    // Each makes a report while the objects are made, in the file's order.
    const std::pair<const char*, const char*> cases[] = {
        {"unknown component", R"(<scene><object name="A"><NoSuchKind/><PlanProbe count="1"/></object></scene>)"},
        {"no field", R"(<scene><object name="A"><PlanProbe count="1" colour="red"/></object></scene>)"},
        {"bad position", R"(<scene><object name="A" position="1 two"><PlanProbe count="1"/></object></scene>)"},
        {"layer out of range", R"(<scene><object name="A" layer="40"><PlanProbe count="1"/></object></scene>)"},
        {"missing template", R"(<scene><object name="A"><instance template="None"/></object></scene>)"},
    };
    for (const auto& [what, xml] : cases) {
        // A plain copy for the lambda below to capture, since C++17 does not let a lambda capture
        // a structured binding.
        const char* text = xml;
        Write("scenes/Bad.xml", text);
        // Bad.xml holds a different text in each case, so whatever was kept from the case before
        // is dropped first.
        SceneLoader::ForgetTemplates();
        const Built fromText = Run([text] { SceneLoader::BuildFromText(text, "scenes/Bad.xml"); });
        EXPECT_FALSE(fromText.log.empty()) << what;
        // The second build must repeat the reports of the first, not stay silent because they were
        // made once.
        for (int build = 0; build < 2; ++build) {
            const Built kept = Run([] { SceneLoader::BuildScene("Bad"); });
            EXPECT_EQ(kept.world, fromText.world) << what << ", build " << build;
            EXPECT_EQ(kept.log, fromText.log) << what << ", build " << build;
        }
    }
}

}  // namespace
