#include "engine/headless/Dumps.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/World.h"

namespace engine {

namespace {
std::string LogLines() {
    std::string text;
    for (const std::string& line : Log::Lines()) text += line + '\n';
    return text;
}

std::map<std::string, Dumps::Writer, std::less<>>& Writers() {
    static std::map<std::string, Dumps::Writer, std::less<>> writers = {
        {"objects", &Dumps::Objects},
        {"prefs", &PrefsStore::Dump},
        {"log", &LogLines},
    };
    return writers;
}

void AppendTree(std::string& text, const GameObject& object, int depth) {
    if (!object.activeInHierarchy()) return;
    text.append(static_cast<size_t>(depth) * 2, ' ');
    text += object.name();
    text += '\n';
    for (const Transform* child : object.transform().children()) AppendTree(text, child->gameObject(), depth + 1);
}
}  // namespace

void Dumps::Register(std::string what, Writer writer) { Writers()[std::move(what)] = std::move(writer); }

bool Dumps::Known(std::string_view what) {
    return what == "board" || what == "state" || what == "host" || Writers().find(what) != Writers().end();
}

bool Dumps::Write(std::ostream& out, std::string_view what, int64_t frame) {
    auto it = Writers().find(what);
    if (it == Writers().end()) {
        Log::Write("dump ", what, ": nothing is registered to write it");
        return false;
    }
    std::string text = it->second();
    if (!text.empty() && text.back() != '\n') text += '\n';
    out << "== " << what << " @" << frame << '\n' << text;
    out.flush();
    return true;
}

std::string Dumps::Objects() {
    std::string text;
    for (const auto& object : World::Current().objects())
        if (!object->transform().parent()) AppendTree(text, *object, 0);
    return text;
}

}  // namespace engine
