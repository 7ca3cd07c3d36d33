/*
 * Maps font names to font files read from XML. Current loads the table on first use; Reload
 * empties it and passes the file's text to LoadText, which adds entries and logs the ones it
 * refuses. Resolve tries the asked name, then the default font, then the built-in one. The
 * reference it returns points into the catalog, so it must not be kept across a Reload.
 */
#include "engine/FontCatalog.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A collection holds at most 65536 faces; the font library takes higher bits for other things and
// crashes on a negative index.
constexpr int kMostFaceIndex = 0xFFFF;
// Every character is looked up in the faces in turn.
constexpr size_t kMostFaces = 16;

int LineOf(std::string_view text, ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

int FaceIndex(const pugi::xml_node& node, const char* key, int fallback, std::string_view text,
              std::string_view fileLabel) {
    const pugi::xml_attribute attribute = node.attribute(key);
    // Only a missing attribute takes the fallback. One out of range becomes 0 even for boldIndex,
    // so index 2 with boldIndex 70000 gives 0, not 2.
    if (!attribute) return fallback;
    const int index = attribute.as_int(-1);
    if (index >= 0 && index <= kMostFaceIndex) return index;
    Log::Write(fileLabel, ":", LineOf(text, node.offset_debug()), ": ", key, " \"", attribute.value(),
               "\" is out of 0..", kMostFaceIndex, ", read as 0");
    return 0;
}

FontFace ReadFace(const pugi::xml_node& node, std::string_view text, std::string_view fileLabel) {
    FontFace face;
    face.file = node.attribute("file").as_string();
    face.index = FaceIndex(node, "index", 0, text, fileLabel);
    face.boldFile = node.attribute("bold").as_string();
    face.boldIndex = FaceIndex(node, "boldIndex", face.index, text, fileLabel);
    return face;
}

}  // namespace

FontCatalog& FontCatalog::Current() {
    static FontCatalog catalog = [] {
        FontCatalog loaded;
        loaded.Reload();
        return loaded;
    }();
    return catalog;
}

void FontCatalog::Reload() {
    // Emptied before the early return, so a name that is still missing is logged once more after
    // each reload.
    reported_.clear();
    // What is loaded is the file's faultless reading, and reading it again would give the same text.
    if (Resources::StillCurrent(source_)) return;
    fonts_.clear();
    // Set whether or not the file is found, so that Resolve has a last resort.
    builtIn_ = {"DejaVuSans", {{kDejaVu, 0, kDejaVuBold, 0}}};
    Resources::TextStamp source;
    if (std::optional<std::string> text = Resources::LoadText("fonts", source)) {
        // Any line logged during the load, a parse error or a refused entry, means the reading had
        // faults. source_ then stays empty, as LoadText left it, and the file is not taken as
        // already loaded.
        const uint64_t logged = Log::Written();
        LoadText(*text, "fonts.xml");
        if (Log::Written() == logged) source_ = std::move(source);
    } else {
        source_ = {};
        Log::Line("fonts.xml not found: every text uses DejaVu Sans");
    }
}

bool FontCatalog::LoadText(std::string_view text, std::string_view fileLabel) {
    // This call may add to or replace entries, so the table can no longer be assumed to match the
    // stamped file.
    source_ = {};
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        Log::Write(fileLabel, ":", LineOf(text, result.offset), ": ", result.description());
        return false;
    }
    const pugi::xml_node root = document.child("fonts");
    default_ = root.attribute("default").as_string("DejaVuSans");
    for (const pugi::xml_node& node : root.children("font")) {
        FontDef font;
        font.name = node.attribute("name").as_string();
        if (node.attribute("file")) font.faces.push_back(ReadFace(node, text, fileLabel));
        for (const pugi::xml_node& fallback : node.children("fallback"))
            font.faces.push_back(ReadFace(fallback, text, fileLabel));
        if (font.faces.size() > kMostFaces) {
            Log::Write(fileLabel, ":", LineOf(text, node.offset_debug()), ": font \"", font.name, "\" lists ",
                       font.faces.size(), " faces; the first ", kMostFaces, " are kept");
            // Cut before the completeness check, so a face without a file beyond the first 16 does
            // not reject the font, while one among them does.
            font.faces.resize(kMostFaces);
        }
        const bool complete =
            std::all_of(font.faces.begin(), font.faces.end(), [](const FontFace& f) { return !f.file.empty(); });
        if (font.name.empty() || font.faces.empty() || !complete) {
            Log::Write(fileLabel, ":", LineOf(text, node.offset_debug()), ": font entry needs a name and files");
            continue;
        }
        fonts_[font.name] = std::move(font);
    }
    return true;
}

const FontDef& FontCatalog::Resolve(std::string_view name) const {
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
    // emplace succeeds only the first time a name is seen, which limits the log to one line per
    // name. An empty name goes to the default silently.
    if (!name.empty() && reported_.emplace(std::string(name), true).second)
        Log::Write("Font \"", name, "\" not found, using ", default_);
    if (auto it = fonts_.find(default_); it != fonts_.end()) return it->second;
    return builtIn_;
}

std::string FontCatalog::PathOf(const std::string& file) {
    if (file.empty() || file.front() == '/') return file;
    return Resources::FindFile(file).value_or(file);
}

}  // namespace engine
