/*
 * Exercises the life of game objects in the current World: creation, naming, parenting,
 * destruction, messages, events, building from text and scene changes. Two small components,
 * Listener and Other, record what reaches them, and the tests read those records back. Destroy and
 * LoadScene only ask for a change, which Step carries out at the end of the frame, so tests check
 * both before and after a Step. Raw pointers are used while an object lives; Ref handles are what
 * may be asked once it may be gone.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records each call it gets. Describe gives the names by which SendMessage and scene text reach
// its methods and fields; OnEvent and SubscribeMore are left out, as they are subscribed by member
// pointer.
class Listener : public Component {
    GEMFALL_COMPONENT(Listener)
public:
    static void Describe(TypeBuilder<Listener>& type) {
        type.Method("Hear", &Listener::Hear)
            .Method("HearInt", &Listener::HearInt)
            .Field("count", &Listener::count)
            .Field("label", &Listener::label)
            .Field("target", &Listener::target)
            .Field("partner", &Listener::partner);
    }
    // Keeps the count as it stood when SetUp ran. The starting value -1 differs from count's
    // default 0, so it tells that SetUp has not run yet.
    void SetUp() override { setUpSawCount = count; }
    void Hear() { ++heard; }
    void HearInt(int value) { received.push_back(value); }
    // Multiplies by ten so that received shows which handler ran: an event of 1 gives 10 here and
    // 1 through HearInt.
    void OnEvent(int value) { received.push_back(value * 10); }
    void SubscribeMore(int) {
        // Subscribes to the event that is being raised. The flag keeps it to one subscription
        // however many raises follow; without it each raise would add another.
        if (!subscribed) feed->Subscribe(this, &Listener::HearInt);
        subscribed = true;
    }
    // Borrowed from the test, which must set it before SubscribeMore first runs.
    Event<int>* feed = nullptr;
    bool subscribed = false;
    int heard = 0;
    int count = 0;
    int setUpSawCount = -1;
    std::string label;
    Ref<GameObject> target;
    Ref<Listener> partner;
    std::vector<int> received;
};

// Declares Hear as Listener does but not HearInt, so one object can hold a component that answers
// a message and one that does not.
class Other : public Component {
    GEMFALL_COMPONENT(Other)
public:
    static void Describe(TypeBuilder<Other>& type) { type.Method("Hear", &Other::Hear); }
    void Hear() { ++heard; }
    int heard = 0;
};

using Objects = EngineFixture;

TEST_F(Objects, FindSeesActiveObjectsOnlyInCreationOrder) {
    GameObject* first = GameObject::Create("twin");
    GameObject* second = GameObject::Create("twin");
    EXPECT_EQ(GameObject::Find("twin"), first);
    first->SetActive(false);
    EXPECT_EQ(GameObject::Find("twin"), second);
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("nested", parent);
    EXPECT_EQ(GameObject::Find("nested"), child);
    // The child's own flag is untouched; being under an inactive parent is enough to hide it from
    // Find.
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("nested"), nullptr);
    // Renamed while hidden: once shown again, it must be found under the new name and no longer
    // under the old one.
    child->SetName("renamed");
    parent->SetActive(true);
    EXPECT_EQ(GameObject::Find("renamed"), child);
    EXPECT_EQ(GameObject::Find("nested"), nullptr);
}

TEST_F(Objects, TheNameIndexFollowsNamesRenamesAndDestroysInCreationOrder) {
    const auto all = [](std::string_view name) {
        const auto found = World::Current().FindAll(name);
        return std::vector<GameObject*>(found.begin(), found.end());
    };
    using Objects = std::vector<GameObject*>;
    GameObject* first = GameObject::Create("a");
    GameObject* middle = GameObject::Create(HashedName("b"), nullptr, 1);  // as a template's copy is named
    GameObject* last = GameObject::Create(HashedName("a"), nullptr, 1);
    EXPECT_EQ(all("a"), (Objects{first, last}));
    EXPECT_EQ(GameObject::Find("b"), middle);
    // The renamed object takes its place by creation, between first and last, not at the end where
    // a plain append would put it.
    middle->SetName("a");
    EXPECT_EQ(all("a"), (Objects{first, middle, last}));
    EXPECT_EQ(all("b"), Objects{});
    Destroy(first);
    Step();
    EXPECT_EQ(all("a"), (Objects{middle, last}));
    // The list of "a" empties and goes; a later "a" starts a new one.
    last->SetName("b");
    middle->SetName("b");
    EXPECT_EQ(all("a"), Objects{});
    EXPECT_EQ(all("b"), (Objects{middle, last}));
    // The list of this name was emptied above, so this checks that a name can be used again from
    // nothing.
    GameObject* again = GameObject::Create(HashedName("a"), nullptr, 1);
    EXPECT_EQ(GameObject::Find("a"), again);
    Destroy(middle);
    Destroy(last);
    Step();
    EXPECT_EQ(all("b"), Objects{});
    EXPECT_EQ(all("a"), Objects{again});
}

TEST_F(Objects, ANewChildJoinsItsParentAsSetParentWouldHaveIt) {
    GameObject* root = GameObject::Create("root");
    GameObject* parent = GameObject::Create("parent", root);
    parent->SetActive(false);
    // Both stamps are taken after the parent is hidden, so a difference later comes from the two
    // Creates and not from SetActive.
    const uint64_t rootStamp = root->transform().hierarchyStamp();
    const uint64_t parentStamp = parent->transform().hierarchyStamp();
    GameObject* first = GameObject::Create("first", parent);
    GameObject* second = GameObject::Create("second", parent);
    EXPECT_NE(root->transform().hierarchyStamp(), rootStamp) << "what found objects below the root looks again";
    EXPECT_NE(parent->transform().hierarchyStamp(), parentStamp);
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    ASSERT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(parent->transform().GetChild(1), &second->transform());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FALSE(second->activeInHierarchy()) << "under a hidden parent";
    auto* listener = second->AddComponent<Listener>();
    EXPECT_EQ(listener->setUpSawCount, -1) << "no SetUp while hidden";
    EXPECT_EQ(GameObject::Find("second"), nullptr);
    // Showing the parent runs the SetUp that was held back, and the listener then sees its default
    // count of 0.
    parent->SetActive(true);
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(listener->setUpSawCount, 0);
    EXPECT_EQ(GameObject::Find("second"), second);
}

TEST_F(Objects, TransformFindSeesInactiveChildrenAndPaths) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", a);
    a->SetActive(false);
    EXPECT_EQ(root->transform().Find("a"), &a->transform());
    EXPECT_EQ(root->transform().Find("a/b"), &b->transform());
    EXPECT_EQ(root->transform().Find("b"), nullptr);  // children only, not grandchildren
    EXPECT_EQ(root->transform().GetChild(0), &a->transform());
    EXPECT_EQ(root->transform().childCount(), 1);
}

TEST_F(Objects, DetachingKeepsTheWorldPosition) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().localPosition = {2, 3, 0};
    parent->transform().localScale = {2, 2, 1};
    GameObject* child = GameObject::Create("child", parent);
    child->transform().localPosition = {1, 1, 0};
    // The child's offset is scaled by the parent before it is added: 2 + 1 * 2 = 4 and 3 + 1 * 2 =
    // 5.
    EXPECT_EQ(child->transform().position(), Vector3(4, 5, 0));
    // The local position has to be worked out anew here: if (1, 1, 0) were kept, the child would
    // jump to that point in the world.
    child->transform().SetParent(nullptr);
    EXPECT_EQ(child->transform().position(), Vector3(4, 5, 0));
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(Objects, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadEmpty) {
    GameObject* object = GameObject::Create("doomed");
    GameObject* child = GameObject::Create("child", object);
    auto* listener = object->AddComponent<Listener>();
    Ref<GameObject> handle(object);
    Ref<GameObject> childHandle(child);
    Ref<Listener> componentHandle(listener);
    Destroy(object);
    Destroy(object);  // twice is harmless
    // Until the end of the frame the object is still whole, so code later in the same frame may go
    // on using it.
    EXPECT_TRUE(handle);
    EXPECT_EQ(handle->name(), "doomed");
    Step();
    EXPECT_FALSE(handle);
    // Only the parent was passed to Destroy; its child and its component end with it.
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
    // A new object in the freed slot is not the old handle's object.
    GameObject::Create("newcomer");
    EXPECT_FALSE(handle);
}

TEST_F(Objects, AnObjectMadeInADestroyedOnesMemoryIsNewInEveryWay) {
    GameObject* old = GameObject::Create("piece");
    auto* oldListener = old->AddComponent<Listener>();
    oldListener->count = 5;
    oldListener->received = {1, 2};
    // Handles are taken before Destroy, since the raw pointers may not be used after the Step.
    const Ref<GameObject> oldHandle(old);
    const Ref<Listener> oldListenerHandle(oldListener);
    Destroy(old);
    Step();
    // The same shape again: made from the blocks the old one left, where memory is recycled.
    GameObject* fresh = GameObject::Create("piece");
    auto* freshListener = fresh->AddComponent<Listener>();
    EXPECT_FALSE(oldHandle);
    EXPECT_FALSE(oldListenerHandle);
    EXPECT_EQ(Ref<GameObject>(fresh).get(), fresh);
    // The new object may lie at the old address, so handles must differ by more than the pointer.
    EXPECT_NE(Ref<GameObject>(fresh), oldHandle);
    EXPECT_EQ(freshListener->count, 0);
    EXPECT_TRUE(freshListener->received.empty());
    // One of the two is the Listener added above; the object came with the other.
    EXPECT_EQ(fresh->components().size(), 2u);
    EXPECT_EQ(GameObject::Find("piece"), fresh);
}

TEST_F(Objects, SlotsFreedInAnyOrderServeEachNewObjectOnce) {
    std::vector<Ref<GameObject>> doomed;
    std::vector<Ref<GameObject>> kept;
    // Objects 1 and 4 are kept while 0, 2, 3 and 5 are doomed, so the freed slots lie both apart
    // and side by side.
    for (int i = 0; i < 6; ++i) (i % 3 == 1 ? kept : doomed).emplace_back(GameObject::Create("x"));
    for (const Ref<GameObject>& object : doomed) Destroy(object.get());
    Step();
    // More new objects than freed slots, with a destroy between them.
    for (int i = 0; i < 6; ++i) {
        kept.emplace_back(GameObject::Create("y"));
        if (i == 2) {
            // Ends the old object 1 after three new ones are made, which frees slots again while
            // earlier freed ones may still be waiting.
            Destroy(kept.front().get());
            Step();
        }
    }
    for (const Ref<GameObject>& object : doomed) EXPECT_FALSE(object);
    EXPECT_FALSE(kept.front());
    std::vector<uint32_t> slots;
    // Starts at 1 because the front one was destroyed in the loop; seven of the eight kept handles
    // are still live.
    for (size_t i = 1; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]) << i;
        EXPECT_EQ(Object::Lookup(kept[i]->objectId()), kept[i].get());
        slots.push_back(kept[i]->objectId().slot);
        // Components take ids from the same slots as game objects, so both go into one vector to
        // be checked for clashes.
        for (const auto& component : kept[i]->components()) slots.push_back(component->objectId().slot);
    }
    // Sorting brings equal slots side by side, which is what adjacent_find needs to see them.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end()) << "no slot serves two live objects";
}

TEST_F(Objects, ObjectsDestroyedAfterTheListClosesUpAreGoneFromIt) {
    std::vector<GameObject*> made(8);
    for (size_t i = 0; i < made.size(); ++i) made[i] = GameObject::Create("n" + std::to_string(i));
    // Half of them at once: the list closes up over their entries.
    for (int i : {0, 2, 3, 5}) Destroy(made[static_cast<size_t>(i)]);
    // Leaves n1, n4, n6 and n7, each now possibly at another place in the list than it was made
    // at.
    Step();
    GameObject* late = GameObject::Create("late");
    // Then one from before the closing up, one from after it, and one from its end.
    const std::vector<GameObject*> next{made[4], late, made[7]};
    // Built while the objects are alive, as the pointers in next dangle after the second Step.
    std::vector<Ref<GameObject>> handles(next.begin(), next.end());
    for (GameObject* object : next) Destroy(object);
    Step();
    for (const Ref<GameObject>& handle : handles) EXPECT_FALSE(handle);
    std::vector<std::string> names;
    for (const auto& object : World::Current().objects()) names.push_back(object->name());
    // n4, late and n7 are gone too, so two are left, still in creation order. A stale place in the
    // list would have removed the wrong object.
    EXPECT_EQ(names, (std::vector<std::string>{"n1", "n6"}));
}

TEST_F(Objects, DelayedDestroyWaitsItsTime) {
    Ref<GameObject> handle(GameObject::Create("later"));
    Destroy(handle.get(), 0.5f);
    // Thirty frames of 1/60 s add up to the half second and the object is still there; the next
    // frame ends it.
    Step(30);
    EXPECT_TRUE(handle);
    Step(1);
    EXPECT_FALSE(handle);
}

TEST_F(Objects, SendMessageReachesEveryComponentThatDeclaresTheMethod) {
    GameObject* object = GameObject::Create("target");
    auto* listener = object->AddComponent<Listener>();
    auto* other = object->AddComponent<Other>();
    SendMessage(object, "Hear");
    // Other does not declare HearInt and is passed over without a word, as the Log check below
    // relies on silence by default.
    SendMessage(object, "HearInt", 7);
    SendMessage(object, "HearInt", 2.9f);  // converted to the declared type
    SendMessage(object, "NoSuchMethod");
    SendMessage(nullptr, "Hear");  // a missing object is nothing
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(other->heard, 1);
    // The 2.9 arrives as 2: the conversion cuts the fraction off and does not round to 3.
    EXPECT_EQ(listener->received, (std::vector<int>{7, 2}));
    EXPECT_FALSE(Log::Contains("NoSuchMethod"));
    // The empty braces fill the place of the value, so that the option can be given; with it, a
    // message nobody takes is logged.
    SendMessage(object, "NoSuchMethod", {}, SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(Log::Contains("NoSuchMethod"));
}

TEST_F(Objects, EventsRaiseOverASnapshotAndSkipDestroyedHandlers) {
    Event<int> event;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    event.Subscribe(a, &Listener::OnEvent);
    event.Subscribe(a, &Listener::OnEvent);  // duplicates allowed
    event.Subscribe(b, &Listener::HearInt);
    event.Raise(1);
    EXPECT_EQ(a->received, (std::vector<int>{10, 10}));
    EXPECT_EQ(b->received, (std::vector<int>{1}));
    // Takes away one of the two equal subscriptions, not both: three entries become two, one for a
    // and one for b.
    event.Unsubscribe(a, &Listener::OnEvent);
    event.Unsubscribe(b, &Listener::OnEvent);  // not subscribed with that method: nothing
    EXPECT_EQ(event.size(), 2u);
    // The test does not unsubscribe b, so the event still holds an entry whose component is gone
    // when it is raised again.
    Destroy(&b->gameObject());
    Step();
    event.Raise(2);
    EXPECT_EQ(a->received, (std::vector<int>{10, 10, 20}));
}

TEST_F(Objects, EventHandlerSubscribingDuringARaiseRunsFromTheNextRaise) {
    Event<int> event;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    a->feed = &event;
    event.Subscribe(a, &Listener::SubscribeMore);
    // HearInt is added while this raise is under way, and must not get the 1 that is being
    // delivered.
    event.Raise(1);
    EXPECT_TRUE(a->received.empty());
    event.Raise(2);
    EXPECT_EQ(a->received, (std::vector<int>{2}));
}

// The outer Listener refers to an object that comes later in the text, so references can be
// resolved only once that object exists. Both paths begin with the root's own name. Partner names
// an object but is a Listener handle, so it must end up at the component on it.
constexpr const char* kTemplate = R"(<template>
  <object name="Loptica" position="1 2 0">
    <Listener count="3" label="piece" target="Loptica/Visual" partner="Loptica/Visual"/>
    <object name="Visual" active="false"><Listener count="9"/></object>
  </object>
</template>)";

TEST_F(Objects, BuiltObjectsGetFieldsAndReferencesBeforeSetUp) {
    GameObject* root = SceneLoader::BuildFromText(kTemplate, "inline.xml");
    ASSERT_NE(root, nullptr);
    auto* listener = root->GetComponent<Listener>();
    ASSERT_NE(listener, nullptr);
    // Reads 3 and not the default 0, which shows that the field was written before SetUp ran.
    EXPECT_EQ(listener->setUpSawCount, 3);
    EXPECT_EQ(listener->label, "piece");
    ASSERT_TRUE(listener->target);
    EXPECT_EQ(listener->target->name(), "Visual");
    ASSERT_TRUE(listener->partner);
    EXPECT_EQ(listener->partner->count, 9);
    EXPECT_EQ(listener->partner->setUpSawCount, -1);  // inactive: no SetUp yet
    EXPECT_EQ(root->transform().position(), Vector3(1, 2, 0));
}

TEST_F(Objects, MalformedEntriesAreLoggedWithFileAndLineAndTheRestIsBuilt) {
    const char* text = "<scene>\n<object name=\"a\">\n<NoSuchComponent/>\n<Listener count=\"x\" missing=\"1\"/>\n"
                       "</object>\n<object name=\"b\"/>\n</scene>";
    SceneLoader::BuildFromText(text, "broken.xml");
    EXPECT_TRUE(Log::Contains("broken.xml:3: unknown component NoSuchComponent"));
    EXPECT_TRUE(Log::Contains("broken.xml:4: bad value for Listener.count"));
    EXPECT_TRUE(Log::Contains("broken.xml:4: Listener has no field missing"));
    // Object b follows the faulty entries, so finding it shows that building went on past them.
    EXPECT_NE(GameObject::Find("b"), nullptr);
    // Text that breaks off is not well formed at all; just the file name and line are checked, not
    // the wording after them.
    SceneLoader::BuildFromText("<scene><object name=", "torn.xml");
    EXPECT_TRUE(Log::Contains("torn.xml:1:"));
}

TEST_F(Objects, InstantiateNamesTheCopyAndRunsSetUpBeforeReturning) {
    GameObject* original = GameObject::Create("Piece");
    original->AddComponent<Listener>()->count = 4;
    GameObject::Create("Child", original)->AddComponent<Other>();
    GameObject* copy = Instantiate(*original, Vector3(5, 6, 0));
    EXPECT_EQ(copy->name(), "Piece(Clone)");
    // The copy's SetUp saw 4, so the original's fields were copied before it ran, and no Step was
    // needed.
    EXPECT_EQ(copy->GetComponent<Listener>()->setUpSawCount, 4);
    EXPECT_EQ(copy->transform().position(), Vector3(5, 6, 0));
    ASSERT_EQ(copy->transform().childCount(), 1);
    // The suffix goes on the root of the copy alone; children keep their names, so paths below the
    // root still hold.
    EXPECT_EQ(copy->transform().GetChild(0)->name(), "Child");
    EXPECT_NE(copy->transform().GetChild(0)->gameObject().GetComponent<Other>(), nullptr);
}

TEST_F(Objects, SceneLoadsDestroyAllButKeptObjects) {
    SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    std::vector<std::string> built;
    // Stands in for building from a scene file: it notes the name asked for and leaves one object
    // to find.
    World::Current().sceneBuilder = [&](const std::string& name) {
        built.push_back(name);
        GameObject::Create("from " + name);
    };
    GameObject* kept = GameObject::Create("LifeManager");
    KeepAcrossScenes(kept);
    GameObject::Create("scene object");
    // Index 2 counts from zero in the build list, so this asks for GameScene.
    SceneManager::LoadScene(2);
    EXPECT_NE(GameObject::Find("scene object"), nullptr);  // not before the end of the frame
    Step();
    EXPECT_EQ(built, (std::vector<std::string>{"GameScene"}));
    EXPECT_EQ(GameObject::Find("scene object"), nullptr);
    EXPECT_EQ(GameObject::Find("LifeManager"), kept);
    EXPECT_NE(GameObject::Find("from GameScene"), nullptr);
    // The builder holds a reference to the local vector, so it is taken out of the World before
    // that vector goes.
    World::Current().sceneBuilder = nullptr;
}

}  // namespace

// The anonymous namespace's names can be used here without qualification, as it is in the same
// source file.
GEMFALL_REGISTER_COMPONENT(Listener);
GEMFALL_REGISTER_COMPONENT(Other);
