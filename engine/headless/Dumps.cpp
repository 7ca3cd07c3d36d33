/*
 * Turns the running world into plain text for headless runs. A name looked up in one shared table
 * gives a writer, and Dumps::Write puts that writer's text under a header line. The object dumps
 * start from the objects without a parent and reach the others by recursing through transforms, so
 * a parent comes before its children. Numbers and texts go through the same small helpers, which
 * keeps the format alike across dumps. Looking up a name that only the game provides succeeds in
 * Known before a writer exists, but Write needs the writer registered first.
 */
#include "engine/headless/Dumps.h"

#include <charconv>
#include <cmath>
#include <map>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/World.h"

namespace engine {

namespace {
// Joins the log lines held at the moment of the call, so the dump is a snapshot and not a stream.
std::string LogLines() {
    std::string text;
    for (const std::string& line : Log::Lines()) text += line + '\n';
    return text;
}

// The table is a local static, built on first use, so registering from another file's static
// initialiser finds it ready. The transparent std::less<> lets find take a string_view without
// building a string.
std::map<std::string, Dumps::Writer, std::less<>>& Writers() {
    static std::map<std::string, Dumps::Writer, std::less<>> writers = {
        {"objects", &Dumps::Objects},
        {"components", &Dumps::Components},
        {"looks", &Dumps::Looks},
        {"cameras", &Dumps::Cameras},
        {"prefs", &PrefsStore::Dump},
        {"log", &LogLines},
        {"events", &AnimationClip::RaisedEvents},
    };
    return writers;
}

// To a thousandth, so that transform arithmetic leaves no 1.9999999 behind.
void AppendNumber(std::string& text, float value) {
    // 1.9999999 becomes 2000 after scaling and rounding, then 2; 0.12345 becomes 123 and prints as
    // 0.123.
    value = std::round(value * 1000) / 1000;
    // -0.0004 rounds to negative zero, which compares equal to 0 and is overwritten here with the
    // positive one.
    if (value == 0) value = 0;  // no "-0"
    char digits[32];
    // to_chars without a precision gives the shortest text that reads back as the same float,
    // independent of locale, and it fits easily in 32 characters. Shortest may mean an exponent:
    // 100000 comes out as 1e+05.
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
}

// Commas go between values only, with no blank, so a vector stays one word of the line: 1,2.5,0.
void AppendNumbers(std::string& text, std::initializer_list<float> values) {
    bool first = true;
    for (float value : values) {
        if (!first) text += ',';
        first = false;
        AppendNumber(text, value);
    }
}

// Escaping the line break keeps one object to one line. The backslash has to be escaped too, or a
// text holding a real backslash followed by n would read the same as a line break.
void AppendQuoted(std::string& text, const std::string& value) {
    text += '"';
    for (char c : value) {
        if (c == '\n')
            text += "\\n";
        else if (c == '"')
            text += "\\\"";
        else if (c == '\\')
            text += "\\\\";
        else
            text += c;
    }
    text += '"';
}

// One line: name, own active flag, world position, the particles a particle system has alive
// (when it has any), the collider's box in the world (x and y of its corners), "drawn=0" for a
// renderer switched off, and a text mesh's text.
void AppendObject(std::string& text, const GameObject& object, int depth) {
    // Two spaces a level: a grandchild at depth 2 starts four spaces in.
    text.append(static_cast<size_t>(depth) * 2, ' ');
    text += object.name();
    text += object.activeSelf() ? " active=1 pos=" : " active=0 pos=";
    const Vector3 pos = object.transform().position();
    AppendNumbers(text, {pos.x, pos.y, pos.z});
    // A system with no live particles prints nothing here, the same as an object without one.
    if (const auto* particles = object.GetComponent<ParticleSystem>(); particles && particles->particleCount() > 0)
        text += " particles=" + std::to_string(particles->particleCount());
    if (const auto* collider = object.GetComponent<BoxCollider>()) {
        const Bounds box = collider->bounds();
        text += " box=";
        AppendNumbers(text, {box.min().x, box.min().y, box.max().x, box.max().y});
    }
    if (const auto* renderer = object.GetComponent<Renderer>(); renderer && !renderer->enabled) text += " drawn=0";
    if (const auto* mesh = object.GetComponent<TextMesh>()) {
        text += " text=";
        AppendQuoted(text, mesh->text);
    }
    text += '\n';
    // Children are visited whatever the active flag says, so an inactive object and its whole
    // subtree still appear, marked by the flag each object has of its own.
    for (const Transform* child : object.transform().children()) AppendObject(text, child->gameObject(), depth + 1);
}
// A clip's name and, in braces, the methods its events call: "Clip{first second}".
void AppendClip(std::string& text, std::string_view name, const AnimationClip* clip) {
    text += name;
    // A missing clip is not an error: it prints as the bare name, just like a clip without events.
    if (!clip || clip->events.empty()) return;
    text += '{';
    for (size_t i = 0; i < clip->events.size(); ++i) {
        if (i > 0) text += ' ';
        text += clip->events[i].method;
    }
    text += '}';
}

// One line: name, then its components by type, an Animation with its clips and an Animator with
// its states in brackets, each with the events its clip raises.
void AppendComponents(std::string& text, const GameObject& object, int depth) {
    text.append(static_cast<size_t>(depth) * 2, ' ');
    text += object.name();
    text += ':';
    bool first = true;
    for (const auto& component : object.components()) {
        // Types are told apart by the address of their TypeInfo. Because of this skip, an object
        // with nothing but a transform prints as its name and a colon.
        if (&component->Type() == &TypeInfo::Of<Transform>()) continue;  // every object has one
        text += first ? " " : ", ";
        first = false;
        text += component->Type().name;
        // Collected apart from the line, so that the brackets appear only when there is something
        // to put in them.
        std::string clips;
        if (const auto* animation = dynamic_cast<const Animation*>(component.get())) {
            for (const std::string& name : animation->clips) {
                if (!clips.empty()) clips += "; ";
                // The loaded clip's temporary handle lives until the end of this statement, so the
                // raw pointer is good for the call but must not be kept past it.
                AppendClip(clips, name, AnimationClip::Load(name).get());
            }
        } else if (auto* animator = dynamic_cast<Animator*>(component.get())) {
            for (const auto& [state, clip] : animator->StateClips()) {
                if (!clips.empty()) clips += "; ";
                AppendClip(clips, state, clip);
            }
        }
        if (!clips.empty()) text += "(" + clips + ")";
    }
    text += '\n';
    for (const Transform* child : object.transform().children()) AppendComponents(text, child->gameObject(), depth + 1);
}

void AppendColor(std::string& text, Color color) {
    text += " color=";
    AppendNumbers(text, {color.r, color.g, color.b, color.a});
}

// A text: its font, character size and height, tint, bold cut, bounds in the world, collider box,
// whether it is drawn and its text; a sprite: its name, tint and whether it is drawn.
void AppendLooks(std::string& text, const GameObject& object, const std::string& parentPath) {
    // Returning before the children are visited drops the whole subtree, which is how an object
    // under an inactive parent is left out though its own flag is on.
    if (!object.activeSelf()) return;
    // A root's path is its name; a child Title under Menu gets Menu/Title, and that is passed down
    // as the parent path.
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    if (const auto* mesh = object.GetComponent<TextMesh>()) {
        const Bounds bounds = mesh->bounds();
        text += path + " font=" + mesh->font + " size=";
        // The first number is the text mesh's own setting, the second the height its bounds take
        // up in the world.
        AppendNumbers(text, {mesh->characterSize, bounds.size.y});
        AppendColor(text, mesh->color);
        if (mesh->fontStyle == FontStyle::Bold || mesh->fontStyle == FontStyle::BoldAndItalic) text += " bold=1";
        text += " bounds=";
        AppendNumbers(text, {bounds.min().x, bounds.min().y, bounds.max().x, bounds.max().y});
        if (const auto* collider = object.GetComponent<BoxCollider>()) {
            const Bounds box = collider->bounds();
            text += " box=";
            AppendNumbers(text, {box.min().x, box.min().y, box.max().x, box.max().y});
        }
        text += mesh->enabled ? " enabled=1 text=" : " enabled=0 text=";
        AppendQuoted(text, mesh->text);
        text += '\n';
    }
    // Not an alternative to the text above: an object carrying both components gets two lines with
    // the same path.
    if (const auto* sprite = object.GetComponent<SpriteRenderer>()) {
        text += path + " sprite=" + sprite->sprite;
        AppendColor(text, sprite->color);
        text += sprite->enabled ? " enabled=1\n" : " enabled=0\n";
    }
    for (const Transform* child : object.transform().children()) AppendLooks(text, child->gameObject(), path);
}
}  // namespace

// Assigning through operator[] is what makes a second registration of a name replace the first.
void Dumps::Register(std::string what, Writer writer) { Writers()[std::move(what)] = std::move(writer); }

bool Dumps::Known(std::string_view what) {
    // The three game names are accepted even before they have a writer, so a script naming them
    // still parses; if none is there when the dump runs, Write reports it.
    return what == "board" || what == "state" || what == "host" || Writers().find(what) != Writers().end();
}

bool Dumps::Write(std::ostream& out, std::string_view what, int64_t frame) {
    auto it = Writers().find(what);
    if (it == Writers().end()) {
        Log::Write("dump ", what, ": nothing is registered to write it");
        return false;
    }
    // The writer runs before the header goes out, so its whole text is in hand when the block is
    // written.
    std::string text = it->second();
    // Keeps the next block's header at the start of a line. An empty dump stays empty and shows as
    // a header alone.
    if (!text.empty() && text.back() != '\n') text += '\n';
    out << "== " << what << " @" << frame << '\n' << text;
    // Flushing after each block hands it over at once, so it does not wait in the buffer for the
    // rest of the run.
    out.flush();
    return true;
}

std::string Dumps::Cameras() {
    std::string text;
    Camera::ForEach([&](const Camera& camera) {
        text += camera.gameObject().name();
        text += " pos=";
        const Vector3 pos = camera.transform().position();
        AppendNumbers(text, {pos.x, pos.y, pos.z});
        text += " size=";
        AppendNumbers(text, {camera.orthographicSize});
        // Cameras that are switched off are listed too, told apart only by this suffix.
        if (!camera.isActiveAndEnabled()) text += " off";
        text += '\n';
    });
    return text;
}

std::string Dumps::Objects() {
    std::string text;
    // Only roots start a tree; children are printed by the recursion, and starting from them as
    // well would print them twice.
    for (const auto& object : World::Current().objects())
        if (!object->transform().parent()) AppendObject(text, *object, 0);
    return text;
}

std::string Dumps::Components() {
    std::string text;
    for (const auto& object : World::Current().objects())
        if (!object->transform().parent()) AppendComponents(text, *object, 0);
    return text;
}

std::string Dumps::Looks() {
    std::string text;
    for (const auto& object : World::Current().objects())
        if (!object->transform().parent()) AppendLooks(text, *object, "");
    return text;
}

}  // namespace engine
