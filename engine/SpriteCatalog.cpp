/*
 * Parses the sprite XML into named sprite and material definitions and answers lookups by name.
 * Reload fetches the text and LoadText walks its entries in document order, so a sprite can only
 * build on one defined above it. An EntryReader per element copies attributes into a definition
 * and keeps the first fault; the readers for nested parts pass theirs up, so one bad mark drops
 * the whole sprite. Definitions enter the maps only when faultless. A stamp of the file, kept only
 * after a parse that logged nothing, lets Reload skip work.
 */
#include "engine/SpriteCatalog.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

// Linear search with an exact, case-sensitive match; an unknown word gives nullopt, which the
// caller turns into a fault.
template <typename E, size_t N>
std::optional<E> FindName(const std::array<std::pair<std::string_view, E>, N>& table, std::string_view name) {
    for (const auto& [text, value] : table)
        if (text == name) return value;
    return std::nullopt;
}

// The size must equal the number of rows here and in the tables below. A larger one compiles, but
// its spare rows have an empty name, so an empty attribute would match them.
constexpr std::array<std::pair<std::string_view, SpriteShape>, 11> kShapes{{
    {"none", SpriteShape::None},
    {"rect", SpriteShape::Rect},
    {"rounded", SpriteShape::Rounded},
    {"circle", SpriteShape::Circle},
    {"diamond", SpriteShape::Diamond},
    {"triangle", SpriteShape::Triangle},
    {"hexagon", SpriteShape::Hexagon},
    {"polygon", SpriteShape::Polygon},
    {"star", SpriteShape::Star},
    {"heart", SpriteShape::Heart},
    {"hand", SpriteShape::Hand},
}};

constexpr std::array<std::pair<std::string_view, SpriteGradient>, 4> kGradients{{
    {"none", SpriteGradient::None},
    {"vertical", SpriteGradient::Vertical},
    {"horizontal", SpriteGradient::Horizontal},
    {"radial", SpriteGradient::Radial},
}};

constexpr std::array<std::pair<std::string_view, SpriteMarkKind>, 23> kMarks{{
    {"shine", SpriteMarkKind::Shine},
    {"stripes_h", SpriteMarkKind::StripesH},
    {"stripes_v", SpriteMarkKind::StripesV},
    {"bomb_ring", SpriteMarkKind::BombRing},
    {"ice", SpriteMarkKind::Ice},
    {"cracks", SpriteMarkKind::Cracks},
    {"jelly", SpriteMarkKind::Jelly},
    {"arrow", SpriteMarkKind::Arrow},
    {"heart", SpriteMarkKind::Heart},
    {"coin", SpriteMarkKind::Coin},
    {"star", SpriteMarkKind::Star},
    {"lock", SpriteMarkKind::Lock},
    {"button", SpriteMarkKind::Button},
    {"dot", SpriteMarkKind::Dot},
    {"ring", SpriteMarkKind::Ring},
    {"cross", SpriteMarkKind::Cross},
    {"plus", SpriteMarkKind::Plus},
    {"play", SpriteMarkKind::Play},
    {"pause", SpriteMarkKind::Pause},
    {"check", SpriteMarkKind::Check},
    {"flame", SpriteMarkKind::Flame},
    {"eyes", SpriteMarkKind::Eyes},
    {"fuse", SpriteMarkKind::Fuse},
}};

// Up to N finite numbers separated by blanks; at least `minimum` of them. A single number fills every slot.
template <size_t N>
bool ParseNumbers(std::string_view text, std::array<float, N>& out, size_t minimum) {
    // Slots past the numbers read keep the caller's values, unless exactly one number was read.
    // With N = 4 and a minimum of 3, "1 0.5 0" leaves the fourth slot as it was. After a failure
    // the output may be half written, so callers pass a temporary.
    size_t count = 0;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == ',')) ++at;
        // Trailing blanks end the text without counting as a bad number.
        if (at == text.size()) break;
        // A number too many is a fault rather than being dropped silently.
        if (count == N) return false;
        float value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
        // NaN would pass every range check after it.
        if (error != std::errc() || !std::isfinite(value)) return false;
        out[count++] = value;
        at = static_cast<size_t>(end - text.data());
    }
    if (count < minimum) return false;
    // The count test sits in the loop condition, so nothing is filled for two or more numbers.
    for (size_t i = count; i < N && count == 1; ++i) out[i] = out[0];
    return true;
}

// World units; the board is nine wide.
constexpr float kLargestSize = 1000;

// Gives -1 for anything that is not a hex digit; callers must check before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one entry; the first fault is kept for the log line and the entry is left out.
class EntryReader {
public:
    explicit EntryReader(const pugi::xml_node& node) : node_(node) {}

    const std::string& fault() const { return fault_; }
    // An empty fault string means no fault, so a message passed to Fail must not be empty.
    bool ok() const { return fault_.empty(); }
    void Fail(std::string message) {
        if (fault_.empty()) fault_ = std::move(message);
    }

    // A missing attribute leaves the output alone, which is how defaults and values copied from a
    // base sprite survive. So does a bad value, since the output is written only after the range
    // check. Both bounds are inclusive.
    void Number(const char* name, float& out, float low, float high) {
        const pugi::xml_attribute attribute = node_.attribute(name);
        if (!attribute) return;
        std::array<float, 1> value{};
        if (!ParseNumbers(attribute.value(), value, 1) || value[0] < low || value[0] > high)
            return Fail(std::string("bad ") + name + " \"" + attribute.value() + "\"");
        out = value[0];
    }
    // Reads through a float and cuts the fraction after the range check: sides="5.7" gives 5,
    // while "2.9" fails a lower bound of 3. Bounds must stay small enough for a float to hold
    // exactly, up to 16777216.
    void Integer(const char* name, int& out, int low, int high) {
        float value = static_cast<float>(out);
        Number(name, value, static_cast<float>(low), static_cast<float>(high));
        out = static_cast<int>(value);
    }
    // One number serves both axes, so size="2" means 2 by 2. Both must lie within the same
    // inclusive range.
    void Pair(const char* name, Vector2& out, float low, float high) {
        const pugi::xml_attribute attribute = node_.attribute(name);
        if (!attribute) return;
        std::array<float, 2> value{};
        if (!ParseNumbers(attribute.value(), value, 1) || value[0] < low || value[1] < low || value[0] > high ||
            value[1] > high)
            return Fail(std::string("bad ") + name + " \"" + attribute.value() + "\"");
        out = {value[0], value[1]};
    }
    void Colour(const char* name, Color& out) {
        const pugi::xml_attribute attribute = node_.attribute(name);
        if (!attribute) return;
        if (auto colour = SpriteCatalog::ParseColor(attribute.value()))
            out = *colour;
        else
            Fail(std::string("bad colour ") + name + " \"" + attribute.value() + "\"");
    }
    template <typename E, size_t N>
    void Choice(const char* name, E& out, const std::array<std::pair<std::string_view, E>, N>& table) {
        const pugi::xml_attribute attribute = node_.attribute(name);
        if (!attribute) return;
        if (auto value = FindName(table, attribute.value()))
            out = *value;
        else
            Fail(std::string("unknown ") + name + " \"" + attribute.value() + "\"");
    }
    // Attributes other than the known ones are typing errors.
    void OnlyKnown(std::initializer_list<std::string_view> known) {
        // The loop runs on after a hit, but Fail keeps only the first unknown attribute in
        // document order.
        for (const pugi::xml_attribute& attribute : node_.attributes())
            if (std::find(known.begin(), known.end(), std::string_view(attribute.name())) == known.end())
                Fail(std::string("unknown attribute ") + attribute.name());
    }

private:
    pugi::xml_node node_;
    std::string fault_;
};

// Uses its own reader so that the fault can be passed up with a prefix, for example: mark: bad
// scale "9". The mark is returned even when faulty; the fault in the enclosing entry keeps it out
// of the catalog.
SpriteMark ReadMark(const pugi::xml_node& node, EntryReader& entry) {
    EntryReader reader(node);
    reader.OnlyKnown({"kind", "color", "count", "scale", "offset", "angle", "width"});
    SpriteMark mark;
    if (!node.attribute("kind")) reader.Fail("mark without kind");
    reader.Choice("kind", mark.kind, kMarks);
    reader.Colour("color", mark.color);
    reader.Integer("count", mark.count, 0, 64);
    reader.Number("scale", mark.scale, 0, 4);
    reader.Pair("offset", mark.offset, -1, 1);
    reader.Number("angle", mark.angle, -360, 360);
    reader.Number("width", mark.width, 0, 1);
    if (!reader.ok()) entry.Fail("mark: " + reader.fault());
    return mark;
}

SpriteLayer ReadLayer(const pugi::xml_node& node, EntryReader& entry) {
    EntryReader reader(node);
    reader.OnlyKnown({"sprite", "rect"});
    SpriteLayer layer;
    // The name is not looked up here, so a layer may refer to a sprite defined further down,
    // unlike a base.
    layer.sprite = node.attribute("sprite").as_string();
    if (layer.sprite.empty()) reader.Fail("layer without sprite");
    // Without a rect the layer covers 0 0 1 1. A given rect needs all four numbers, so the
    // single-number shorthand does not apply.
    std::array<float, 4> rect{0, 0, 1, 1};
    if (const pugi::xml_attribute attribute = node.attribute("rect");
        attribute && !ParseNumbers(attribute.value(), rect, 4))
        reader.Fail(std::string("bad rect \"") + attribute.value() + "\"");
    layer.x = rect[0];
    layer.y = rect[1];
    layer.w = rect[2];
    layer.h = rect[3];
    if (!reader.ok()) entry.Fail("layer: " + reader.fault());
    return layer;
}

SpriteLabel ReadLabel(const pugi::xml_node& node, EntryReader& entry) {
    EntryReader reader(node);
    reader.OnlyKnown({"text", "font", "color", "height", "offset"});
    SpriteLabel label;
    label.text = node.attribute("text").as_string();
    if (label.text.empty()) reader.Fail("label without text");
    // The fallback is the font a new SpriteLabel starts with, used only when the attribute is
    // absent.
    label.font = node.attribute("font").as_string(label.font.c_str());
    reader.Colour("color", label.color);
    reader.Number("height", label.height, 0.01f, 1);
    reader.Pair("offset", label.offset, -1, 1);
    if (!reader.ok()) entry.Fail("label: " + reader.fault());
    return label;
}

}  // namespace

// Accepts # with six or eight hex digits, or three or four numbers from 0 to 1; alpha is 1 when
// left out. "#ff8000" gives 1, 128/255 (about 0.502), 0 and 1. A lone number is refused because at
// least three are required.
std::optional<Color> SpriteCatalog::ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        float channels[4] = {1, 1, 1, 1};
        // Two digits make one channel: six digits run the loop three times and leave the fourth
        // channel at 1.
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    std::array<float, 4> values{1, 1, 1, 1};
    if (!ParseNumbers(text, values, 3)) return std::nullopt;
    for (float v : values)
        if (v < 0 || v > 1) return std::nullopt;
    return Color{values[0], values[1], values[2], values[3]};
}

// The first call loads the file, later calls return the same object. Nothing run during that load
// may call Current, since the static is still being initialised; parsing colours is fine because
// ParseColor needs no catalog.
SpriteCatalog& SpriteCatalog::Current() {
    static SpriteCatalog catalog = [] {
        SpriteCatalog loaded;
        loaded.Reload();
        return loaded;
    }();
    return catalog;
}

// The stamp goes with the entries: if it stayed, Reload could take the emptied catalog for a
// loaded one. Pointers handed out by Find and FindMaterial are invalid afterwards.
void SpriteCatalog::Clear() {
    sprites_.clear();
    materials_.clear();
    reportedMissing_.clear();
    source_ = {};
}

void SpriteCatalog::Reload() {
    // What is loaded is the file's faultless parse, and reading it again would give the same text.
    if (Resources::StillCurrent(source_)) {
        // The definitions stay, but a name still missing is logged once more after a reload.
        reportedMissing_.clear();
        return;
    }
    // Clearing comes before the read, so a missing file leaves an empty catalog instead of the old
    // sprites.
    Clear();
    Resources::TextStamp source;
    if (std::optional<std::string> text = Resources::LoadText("sprites", source)) {
        const uint64_t logged = Log::Written();
        LoadText(*text, "sprites.xml");
        // LoadText returns true even when it left entries out, so the log count is what shows a
        // faultless parse. After a logged fault the stamp stays empty, and the next Reload is not
        // held back by it. It is set here, after LoadText, because LoadText resets it.
        if (Log::Written() == logged) source_ = std::move(source);
    } else {
        Log::Line("sprites.xml not found: sprites are not drawn");
    }
}

// Adds to what is already loaded, so loading the same text twice reports its names as defined
// twice. Returns false only for malformed XML or a missing root element; entries left out are
// logged and the result is still true.
bool SpriteCatalog::LoadText(std::string_view text, std::string_view fileLabel) {
    // Once other text is mixed in, the catalog no longer mirrors the stamped file, and Reload must
    // not skip reading it.
    source_ = {};
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    const auto lineOf = [&](ptrdiff_t offset) {
        const auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
        return 1 + std::count(text.begin(), end, '\n');
    };
    if (!result) {
        Log::Write(fileLabel, ":", lineOf(result.offset), ": ", result.description());
        return false;
    }
    const pugi::xml_node root = document.child("sprites");
    if (!root) {
        Log::Write(fileLabel, ":1: no <sprites> element");
        return false;
    }
    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        const int line = static_cast<int>(lineOf(node.offset_debug()));
        const std::string_view kind = node.name();
        const std::string name = node.attribute("name").as_string();
        EntryReader reader(node);
        // Reading goes on after a fault, but as the first one is kept, a nameless entry is
        // reported as nameless whatever else is wrong with it.
        if (name.empty()) reader.Fail(std::string(kind) + " without a name");
        if (kind == "material") {
            reader.OnlyKnown({"name", "color", "queue", "texture"});
            MaterialDef material;
            material.name = name;
            reader.Colour("color", material.color);
            reader.Integer("queue", material.renderQueue, 0, 5000);
            material.texture = node.attribute("texture").as_string();
            if (materials_.contains(name)) reader.Fail("material \"" + name + "\" defined twice");
            // The first definition of a name wins; a second one is logged and dropped.
            if (reader.ok()) materials_.emplace(name, std::move(material));
        } else if (kind == "sprite") {
            reader.OnlyKnown({"name", "base", "shape", "size", "pivot", "sides", "points", "inner", "corner", "fill",
                              "fill2", "gradient", "outline", "outlineWidth"});
            SpriteDef sprite;
            // Copies the whole base, including its marks, layers and labels. The base must already
            // be in the map, so one that is defined later, was left out for a fault, or is the
            // sprite itself counts as unknown.
            if (const pugi::xml_attribute base = node.attribute("base")) {
                if (auto it = sprites_.find(std::string_view(base.value())); it != sprites_.end())
                    sprite = it->second;
                else
                    reader.Fail(std::string("unknown base \"") + base.value() + "\"");
            }
            // These follow the base copy, which would otherwise leave the base's name and position
            // in the new sprite.
            sprite.name = name;
            sprite.file = std::string(fileLabel);
            sprite.line = line;
            reader.Choice("shape", sprite.shape, kShapes);
            reader.Pair("size", sprite.size, 0, kLargestSize);
            // The range in Pair includes 0, so zero needs its own check. It looks at the final
            // size, whether given here, inherited or default.
            if (sprite.size.x <= 0 || sprite.size.y <= 0) reader.Fail("size must be above zero");
            reader.Pair("pivot", sprite.pivot, -1, 2);
            reader.Integer("sides", sprite.sides, 3, 64);
            reader.Integer("points", sprite.points, 3, 64);
            reader.Number("inner", sprite.inner, 0.05f, 1);
            reader.Number("corner", sprite.corner, 0, 0.5f);
            const bool hadGradient = node.attribute("fill2") || node.attribute("gradient");
            reader.Colour("fill", sprite.fill);
            // A fill on its own sets both colours, so a recoloured sprite does not keep the second
            // colour of its base. With fill="#ff0000" over a red to blue base, both ends become
            // red. If fill2 or gradient is given too, the second colour is left for them.
            if (node.attribute("fill") && !hadGradient) sprite.fill2 = sprite.fill;
            reader.Colour("fill2", sprite.fill2);
            reader.Choice("gradient", sprite.gradient, kGradients);
            // A second colour implies a vertical gradient, but only if no gradient is named here
            // and none is inherited: a radial base stays radial.
            if (node.attribute("fill2") && !node.attribute("gradient") && sprite.gradient == SpriteGradient::None)
                sprite.gradient = SpriteGradient::Vertical;
            // The word none removes an inherited outline, while leaving the attribute out keeps
            // it. It is tested first because ParseColor would reject it as a colour.
            if (std::string_view(node.attribute("outline").as_string()) == "none") {
                sprite.outline.reset();
            } else if (node.attribute("outline")) {
                Color outline;
                reader.Colour("outline", outline);
                sprite.outline = outline;
            }
            reader.Number("outlineWidth", sprite.outlineWidth, 0, 10);
            // Parts are appended after those copied from the base, in document order; a derived
            // sprite can add parts but not remove inherited ones.
            for (const pugi::xml_node& child : node.children()) {
                if (child.type() != pugi::node_element) continue;
                const std::string_view part = child.name();
                if (part == "mark")
                    sprite.marks.push_back(ReadMark(child, reader));
                else if (part == "layer")
                    sprite.layers.push_back(ReadLayer(child, reader));
                else if (part == "label")
                    sprite.labels.push_back(ReadLabel(child, reader));
                else
                    reader.Fail("unknown part <" + std::string(part) + ">");
            }
            if (sprites_.contains(name)) reader.Fail("sprite \"" + name + "\" defined twice");
            if (reader.ok()) sprites_.emplace(name, std::move(sprite));
        } else {
            reader.Fail("unknown entry <" + std::string(kind) + ">");
        }
        // One line per faulty entry, with the line where the entry starts, even if the fault is in
        // a nested part.
        if (!reader.ok()) Log::Write(fileLabel, ":", line, ": ", reader.fault(), "; entry left out");
    }
    return true;
}

// A missing name is logged once, then returns null quietly until Clear or Reload empties the
// record; an empty name is never logged. The result points into the catalog, so look it up again
// after a reload.
const SpriteDef* SpriteCatalog::Find(std::string_view name) const {
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    if (!name.empty() && reportedMissing_.emplace(std::string(name), true).second)
        Log::Write("Sprite not found: ", name);
    return nullptr;
}

// Returns null for an unknown material without logging, so reporting is up to the caller.
const MaterialDef* SpriteCatalog::FindMaterial(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

}  // namespace engine
