/*
 * Checks that instances made from a template equal what a build from the template's file gives,
 * whether they are copied from a kept prototype or built afresh. CopyProbe records its SetUp calls
 * in setUps and counts its non-copy constructions in made, so a test can tell a copy from a build;
 * Describe turns an object tree into text that can be compared. The templates are written into a
 * scratch folder, and ForgetTemplates lets a rewritten file be read again. Since setUps is shared
 * by the tests, it is cleared before each run whose calls are compared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "tests/support/ScratchSceneFolder.h"

using namespace engine;

namespace {

std::vector<std::string> setUps;

class CopyProbe : public Component {
    GEMFALL_COMPONENT(CopyProbe)
public:
    CopyProbe() { ++made; }
    // Bypasses the constructor above, so an Instantiate that copies a prototype leaves made as it
    // was.
    CopyProbe(const CopyProbe&) = default;
    inline static int made = 0;  // not counting copies
    static void Describe(TypeBuilder<CopyProbe>& type) {
        // The enabled field belongs to Component, so its member pointer is cast to one of
        // CopyProbe, the type this builder describes.
        type.Field("count", &CopyProbe::count)
            .Field("words", &CopyProbe::words)
            .Field("enabled", static_cast<EnabledFlag CopyProbe::*>(&Component::enabled))
            .Field("target", &CopyProbe::target)
            .Field("partner", &CopyProbe::partner);
    }
    // Notes the name and count at the time of the call, so the record also shows that fields are
    // set before SetUp runs.
    void SetUp() override { setUps.push_back(name() + " " + std::to_string(count)); }
    int count = 0;
    std::vector<std::string> words;
    Ref<GameObject> target;
    Ref<CopyProbe> partner;
};
GEMFALL_REGISTER_COMPONENT(CopyProbe);

// Everything a build gives an object tree, one line an object.
void Describe(const GameObject& object, std::ostringstream& out, int depth = 0) {
    const Transform& t = object.transform();
    out << std::string(depth * 2, ' ') << object.name() << " layer=" << object.layer
        << " active=" << object.activeSelf() << " at=" << t.localPosition.x << "," << t.localPosition.y
        << " rot=" << t.localEulerAngles.z << " scale=" << t.localScale.x;
    for (const auto& component : object.components()) {
        out << " " << component->Type().name << (component->enabled ? "" : "(off)");
        if (const auto* probe = dynamic_cast<const CopyProbe*>(component.get())) {
            out << "[" << probe->count;
            for (const std::string& word : probe->words) out << " " << word;
            out << " target=" << (probe->target ? probe->target->name() : "-")
                << " partner=" << (probe->partner ? probe->partner->gameObject().name() : "-") << "]";
        }
    }
    out << "\n";
    for (const Transform* child : t.children()) Describe(child->gameObject(), out, depth + 1);
}

std::string Describe(const GameObject& object) {
    std::ostringstream out;
    Describe(object, out);
    return out.str();
}

// References go three ways here: to Board outside the template, down to Eye, which comes later in
// the text, and from Eye up to Face. Eye is inactive and the collider disabled, so both states
// must survive copying.
constexpr const char* kPiece = R"(<template>
  <object name="Piece" layer="3" position="1 2 0">
    <CopyProbe count="4" words="red;a much longer word than fits;blue" target="Board" partner="Piece/Face/Eye"/>
    <BoxCollider size="1 1 0" enabled="false"/>
    <object name="Face" rotation="0 0 90" scale="2 2 1">
      <CopyProbe count="5"/>
      <object name="Eye" active="false"><CopyProbe count="6" target="Face"/></object>
    </object>
  </object>
</template>)";

class TemplatePrototype : public ScratchSceneFolder {
protected:
    void SetUp() override {
        ScratchSceneFolder::SetUp();
        setUps.clear();
    }
    void WriteTemplate(const std::string& name, std::string_view text) { Write("templates/" + name + ".xml", text); }
};

TEST_F(TemplatePrototype, EachCopyMatchesABuildFromTheFileAndNamesItsOwnObjects) {
    WriteTemplate("Piece", kPiece);
    GameObject::Create("Board");
    GameObject* built = SceneLoader::BuildFromText(kPiece, "Piece.xml");
    ASSERT_NE(built, nullptr);
    const std::string fromFile = Describe(*built);
    // Eye is missing because the build doesn't set up a component on an inactive object.
    EXPECT_EQ(setUps, (std::vector<std::string>{"Piece 4", "Face 5"}));
    Destroy(built);
    // Destroy takes effect in a step; without one the built Piece would still be there for names
    // to resolve to and for the collider count.
    Step();
    for (int copy = 0; copy < 3; ++copy) {
        setUps.clear();
        GameObject* piece = Instantiate("Piece", Vector3(7, 8, 0));
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->name(), "Piece(Clone)");
        EXPECT_EQ(piece->transform().position(), Vector3(7, 8, 0));
        // Name and position are what Instantiate made different; with the file's values back, the
        // two texts can be equal.
        piece->SetName("Piece");
        piece->transform().localPosition = Vector3(1, 2, 0);
        EXPECT_EQ(Describe(*piece), fromFile) << "copy " << copy;
        EXPECT_EQ(setUps, (std::vector<std::string>{"Piece(Clone) 4", "Face 5"})) << "the same SetUps in order";
        const auto* eye = piece->transform().Find("Face/Eye")->gameObject().GetComponent<CopyProbe>();
        EXPECT_EQ(piece->GetComponent<CopyProbe>()->partner.get(), eye) << "a name inside the template is the copy's";
        EXPECT_EQ(eye->target.get(), &piece->transform().Find("Face")->gameObject());
        // Takes the plain name away again, so that the next copy's path Piece/Face/Eye can't lead
        // to this one.
        piece->SetName("Piece(Clone)");
    }
    int colliders = 0;
    // The three copies are still alive here, with one collider each; a fourth would be the
    // prototype's.
    BoxCollider::ForEach([&](BoxCollider&) { ++colliders; });
    EXPECT_EQ(colliders, 3) << "the prototype's own components are neither drawn nor hit";
}

TEST_F(TemplatePrototype, WhatOnlyAFileBuildDoesRightIsBuiltFromTheFileEachTime) {
    // A component after a child object is added, and set up, after the child's.
    WriteTemplate("Late", R"(<template><object name="Late"><CopyProbe count="1"/>
        <object name="Inner"><CopyProbe count="2"/></object><CopyProbe count="3"/></object></template>)");
    WriteTemplate("Broken",
                  R"(<template><object name="Broken"><CopyProbe count="x" target="Nowhere"/></object></template>)");
    for (int copy = 0; copy < 2; ++copy) {
        setUps.clear();
        ASSERT_NE(Instantiate("Late"), nullptr);
        EXPECT_EQ(setUps, (std::vector<std::string>{"Late(Clone) 1", "Inner 2", "Late(Clone) 3"}));
    }
    Log::Clear();
    Instantiate("Broken");
    Instantiate("Broken");
    int reports = 0;
    for (const std::string& line : Log::Lines()) reports += line.starts_with("templates/Broken.xml:1: bad value");
    // Two bad attributes, count and target, times two instances.
    EXPECT_EQ(reports, 4) << "each instance reports what its build finds";
}

TEST_F(TemplatePrototype, ANameThatDoesNotResolveIsReportedForEveryCopy) {
    WriteTemplate("Seeker",
                  R"(<template><object name="Seeker"><CopyProbe count="1" target="Board"/></object></template>)");
    Log::Clear();
    // Made while there is no Board, so it gives the single report; the second instance finds the
    // Board created in between and adds none.
    GameObject* lost = Instantiate("Seeker");
    EXPECT_FALSE(lost->GetComponent<CopyProbe>()->target);
    GameObject* board = GameObject::Create("Board");
    GameObject* found = Instantiate("Seeker");
    EXPECT_EQ(found->GetComponent<CopyProbe>()->target.get(), board);
    int reports = 0;
    for (const std::string& line : Log::Lines())
        reports +=
            line == "templates/Seeker.xml:1: bad value for CopyProbe.target: \"Board\"; the field keeps its value";
    EXPECT_EQ(reports, 1);
}

TEST_F(TemplatePrototype, ForgetTemplatesReadsARewrittenFileAgain) {
    // The template keeps its name and only the count changes, so a stale prototype would show as 1
    // in the second round.
    for (const char* count : {"1", "2"}) {
        WriteTemplate("Counter", std::string(R"(<template><object name="Counter"><CopyProbe count=")") + count +
                                     R"("/></object></template>)");
        SceneLoader::ForgetTemplates();
        setUps.clear();
        ASSERT_NE(Instantiate("Counter"), nullptr);
        EXPECT_EQ(setUps, std::vector<std::string>{std::string("Counter(Clone) ") + count});
    }
}

TEST_F(TemplatePrototype, AnUnchangedFileKeepsItsCopySourceAcrossAResetAndAChangedOneIsReadAgain) {
    // The counts used are one digit each, so the file's size doesn't give a rewrite away.
    const auto write = [this](const char* count) {
        WriteTemplate("Keeper", std::string(R"(<template><object name="Keeper"><CopyProbe count=")") + count +
                                    R"(" target="Board"/></object></template>)");
    };
    // A copy in a world of its own, as each level after a reset; its count, or -1.
    const auto copyInNewWorld = [] {
        World::Current().Reset();
        SceneLoader::ForgetTemplates();
        GameObject* board = GameObject::Create("Board");
        GameObject* copy = Instantiate("Keeper");
        const auto* probe = copy ? copy->GetComponent<CopyProbe>() : nullptr;
        if (!probe) return -1;
        EXPECT_EQ(probe->target.get(), board) << "a name resolves in the world the copy is made in";
        return probe->count;
    };
    write("1");
    ::usleep(2'100'000);  // settled: a rewrite now shows in the file's times
    EXPECT_EQ(copyInNewWorld(), 1);
    // Taken after the first copy, which had to build from the file; the copy in the second world
    // must add nothing to it.
    const int made = CopyProbe::made;
    EXPECT_EQ(copyInNewWorld(), 1);
    EXPECT_EQ(CopyProbe::made, made) << "the unchanged file's copy source serves the next world";
    write("2");
    EXPECT_EQ(copyInNewWorld(), 2) << "a file rewritten to the same size is read again";
    EXPECT_GT(CopyProbe::made, made);
}

}  // namespace
