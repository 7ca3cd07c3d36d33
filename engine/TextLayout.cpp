/*
 * Turns a string into lines of styled runs, then gives the runs and lines their places in pixels.
 * Build hands the text to a Parser, which gathers plain characters in pending_ and flushes them as
 * a run at a line break or an accepted tag. Build then sizes text runs through the metrics and
 * quads by their proportions, and stacks the lines. A run takes its style from the tags open at
 * the moment of the flush, so the flush has to come before open_ changes.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "engine/SpriteCatalog.h"
#include "engine/TextMetrics.h"

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kColorNames{{
    {"aqua", "#00ffff"},   {"black", "#000000"},     {"blue", "#0000ff"},    {"brown", "#a52a2a"},
    {"cyan", "#00ffff"},   {"darkblue", "#0000a0"},  {"fuchsia", "#ff00ff"}, {"green", "#008000"},
    {"grey", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},    {"magenta", "#ff00ff"},
    {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#ffa500"},
    {"purple", "#800080"}, {"red", "#ff0000"},       {"silver", "#c0c0c0"},  {"teal", "#008080"},
    {"white", "#ffffff"},  {"yellow", "#ffff00"},
}};

// Strips one pair of matching quotes, single or double; a lone quote or a mismatched pair is left
// in place and makes the value fail later.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<Color> ColorValue(std::string_view value) {
    value = Unquote(value);
    // The match is exact and case-sensitive: "red" is found, "Red" is not.
    for (const auto& [name, hex] : kColorNames)
        if (name == value) return SpriteCatalog::ParseColor(hex);
    // Only the # form goes on to the catalog's parser, so <color=pink> fails here and stays in the
    // text as written.
    if (value.empty() || value.front() != '#') return std::nullopt;
    return SpriteCatalog::ParseColor(value);
}

// A number as the game writes it into quad tags, a trailing 'f' allowed ("0.6f").
std::optional<float> NumberValue(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && (value.back() == 'f' || value.back() == 'F')) value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    // strtof needs a terminated string, which a view into the text does not give.
    const std::string copy(value);
    char* end = nullptr;
    const float number = std::strtof(copy.c_str(), &end);
    // The whole value must be consumed: "0.6" passes, while "12px" stops at the p and is refused.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return number;
}

// The attributes of a quad tag: "material=1 size=60 x=0 y=0 width=1 height=1 /".
std::optional<TextLayout::Quad> QuadValue(std::string_view body) {
    TextLayout::Quad quad;
    bool hasMaterial = false;
    size_t at = 0;
    while (at < body.size()) {
        while (at < body.size() && body[at] == ' ') ++at;
        // Trailing spaces end here, such as the one left before the closing slash.
        if (at == body.size()) break;
        size_t end = body.find(' ', at);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(at, end - at);
        at = end;
        const size_t equals = pair.find('=');
        // One bad pair rejects the whole quad: a word without =, a value that is no number, or an
        // unknown key. When a key is repeated, the last value wins.
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = pair.substr(0, equals);
        const std::optional<float> number = NumberValue(pair.substr(equals + 1));
        if (!number) return std::nullopt;
        if (key == "material") {
            quad.material = static_cast<int>(*number);
            hasMaterial = true;
        } else if (key == "size") {
            // A negative size becomes 0, so a quad cannot take width away from its line.
            quad.size = std::max(0.0f, *number);
        } else if (key == "x") {
            quad.x = *number;
        } else if (key == "y") {
            quad.y = *number;
        } else if (key == "width") {
            quad.width = *number;
        } else if (key == "height") {
            quad.height = *number;
        } else {
            return std::nullopt;
        }
    }
    // The material is the one required attribute; the others keep the defaults of Quad.
    if (!hasMaterial) return std::nullopt;
    return quad;
}

enum class TagKind { Color, Size, Bold, Italic };

struct OpenTag {
    TagKind kind;
    std::optional<Color> color;
    int fontSize = 0;
};

// Cuts the text into lines of runs, reading tags as it goes.
class Parser {
public:
    // Starts with one line, so lines_.back() is valid from the first flush on. The style is held
    // by reference and must outlive the parser.
    Parser(const TextLayout::Style& style) : style_(style) { lines_.emplace_back(); }

    std::vector<TextLayout::Line> Parse(std::string_view text) {
        size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\n') {
                Flush();
                lines_.emplace_back();
                // Tag moves the position only when it succeeds. On failure the '<' falls through
                // to the next branch as an ordinary character, and the rest is scanned again.
                ++at;
            } else if (c == '<' && style_.richText && Tag(text, at)) {
                // at has moved past the tag
            } else {
                pending_ += c;
                ++at;
            }
        }
        Flush();
        // lines_ is a member, so without the move it would be copied. The parser is spent
        // afterwards.
        return std::move(lines_);
    }

private:
    TextLayout::Run Styled() const {
        TextLayout::Run run;
        run.fontSize = style_.fontSize;
        run.bold = style_.bold;
        run.italic = style_.italic;
        // Walks from the outermost tag to the innermost, so the latest open colour or size wins.
        // Bold and italic can only be switched on, over a style that may already have them.
        for (const OpenTag& tag : open_) {
            if (tag.kind == TagKind::Color)
                run.color = tag.color;
            else if (tag.kind == TagKind::Size)
                run.fontSize = tag.fontSize;
            else if (tag.kind == TagKind::Bold)
                run.bold = true;
            else
                run.italic = true;
        }
        return run;
    }

    void Flush() {
        // No empty runs are made, so adjacent tags leave nothing between them and a blank line has
        // no runs at all.
        if (pending_.empty()) return;
        TextLayout::Run run = Styled();
        run.text = std::move(pending_);
        pending_.clear();
        lines_.back().runs.push_back(std::move(run));
    }

    // Reads a tag at `at`; false (nothing read) when it is none.
    bool Tag(std::string_view text, size_t& at) {
        const size_t close = text.find('>', at);
        if (close == std::string_view::npos) return false;
        std::string_view body = text.substr(at + 1, close - at - 1);
        // A second '<' before the '>' means the first one was plain text: in "a < b <i>c" the
        // first stays a character and the second is tried on its own.
        if (body.empty() || body.find('<') != std::string_view::npos || body.find('\n') != std::string_view::npos)
            return false;
        if (body.front() == '/') {
            if (!Close(body.substr(1))) return false;
        } else if (!Open(body)) {
            return false;
        }
        at = close + 1;
        return true;
    }

    bool Open(std::string_view body) {
        const size_t equals = body.find('=');
        // The name ends at the first '=' or space, whichever comes first; with neither, both
        // searches give npos and the whole body is the name.
        const std::string_view name = body.substr(0, std::min(equals, body.find(' ')));
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
        if (name == "b" && body == "b") return Push({TagKind::Bold, {}, 0});
        if (name == "i" && body == "i") return Push({TagKind::Italic, {}, 0});
        // The '=' must follow the name directly; "color =red" has it at 6, not 5, and is refused.
        if (name == "color" && equals == 5) {
            const std::optional<Color> color = ColorValue(value);
            return color && Push({TagKind::Color, color, 0});
        }
        if (name == "size" && equals == 4) {
            const std::optional<float> size = NumberValue(value);
            return size && *size > 0 && Push({TagKind::Size, {}, static_cast<int>(*size)});
        }
        if (name == "quad" && body.size() > 5 && body[4] == ' ') {
            std::string_view attributes = body.substr(5);
            // A quad has no closing tag, so the slash is required. It may touch the last value, as
            // in "height=1/", or stand after a space.
            if (attributes.empty() || attributes.back() != '/') return false;
            attributes.remove_suffix(1);
            const std::optional<TextLayout::Quad> quad = QuadValue(attributes);
            if (!quad) return false;
            // Flushed only after the quad has parsed, so a rejected one does not split the text
            // around it. The text before it must become a run first to keep its place.
            Flush();
            TextLayout::Run run = Styled();
            run.quad = quad;
            lines_.back().runs.push_back(std::move(run));
            return true;
        }
        return false;
    }

    bool Push(OpenTag tag) {
        Flush();
        open_.push_back(tag);
        return true;
    }

    bool Close(std::string_view name) {
        TagKind kind;
        if (name == "b")
            kind = TagKind::Bold;
        else if (name == "i")
            kind = TagKind::Italic;
        else if (name == "color")
            kind = TagKind::Color;
        else if (name == "size")
            kind = TagKind::Size;
        else
            return false;
        // Searches from the newest tag back and removes the first of that kind, even if others
        // were opened later: after "<b><i>x</b>" the text that follows is still italic. A closing
        // without a match returns false before flushing.
        for (size_t i = open_.size(); i-- > 0;) {
            if (open_[i].kind != kind) continue;
            Flush();
            open_.erase(open_.begin() + static_cast<ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    const TextLayout::Style& style_;
    std::vector<TextLayout::Line> lines_;
    std::vector<OpenTag> open_;
    std::string pending_;
};

}  // namespace

TextLayout TextLayout::Build(std::string_view text, const Style& style, TextMetrics& metrics) {
    TextLayout layout;
    if (text.empty()) return layout;
    layout.lines = Parser(style).Parse(text);
    // A blank line has no run to take a height from, so it gets that of the base font and size.
    const float plainHeight = metrics.Measure(style.font, style.fontSize, style.bold, "").height;
    float top = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        Line& line = layout.lines[i];
        line.height = line.runs.empty() ? plainHeight : 0;
        for (Run& run : line.runs) {
            // The line's width so far is where this run starts, so it is read before the run's own
            // width is added.
            run.x = line.width;
            if (run.quad) {
                const Quad& quad = *run.quad;
                run.height = quad.size;
                // Keeps the icon's proportions at the given height: size 60 with width 0.5 and
                // height 0.25 gives 120 pixels. Without a positive width and height the icon is
                // square, which also avoids dividing by zero.
                run.width = quad.height > 0 && quad.width > 0 ? quad.size * quad.width / quad.height : quad.size;
            } else {
                const TextMetrics::LineSize size = metrics.Measure(style.font, run.fontSize, run.bold, run.text);
                run.width = size.width;
                run.height = size.height;
            }
            line.width += run.width;
            line.height = std::max(line.height, run.height);
        }
        // The spacing scales the height of the line above, and none is added after the last: two
        // 20-pixel lines at spacing 1.5 put the second at 30 and make the text 50 high.
        if (i > 0) top += layout.lines[i - 1].height * style.lineSpacing;
        line.top = top;
        layout.width = std::max(layout.width, line.width);
        layout.height = top + line.height;
    }
    return layout;
}

}  // namespace engine
