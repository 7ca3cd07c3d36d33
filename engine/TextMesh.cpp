/*
 * Measures a text component and places it around its transform. layout() keeps the last
 * measurement and rebuilds it only when something it depends on has changed; topLeft, LineStart
 * and bounds start from that result and scale its pixels by unitsPerPixel. Fields can therefore be
 * assigned directly, with no call to refresh the text.
 */
#include "engine/TextMesh.h"

#include "engine/TextMetrics.h"
#include "engine/Transform.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(TextMesh);

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    DescribeRenderer(type);
    type.Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("fontStyle", &TextMesh::fontStyle)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color)
        .Field("richText", &TextMesh::richText)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("outline", &TextMesh::outline);
}

// Anchor, alignment and colour are not compared, since they do not enter the layout. The metrics
// generation is, so a change of generation forces a new measurement even when the fields are the
// same.
bool TextMesh::MeasuredAsIs() const {
    const Key& key = measured_;
    return key.text == text && key.font == font && key.fontSize == effectiveFontSize() && key.fontStyle == fontStyle &&
           key.richText == richText && key.lineSpacing == lineSpacing && key.metrics == TextMetrics::generation();
}

const TextLayout& TextMesh::layout() const {
    if (MeasuredAsIs()) return layout_;
    TextLayout::Style style;
    style.font = font;
    style.fontSize = effectiveFontSize();
    style.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    style.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    style.richText = richText;
    style.lineSpacing = lineSpacing;
    layout_ = TextLayout::Build(text, style, TextMetrics::Current());
    measured_ = {text, font, style.fontSize, fontStyle, richText, lineSpacing, TextMetrics::generation()};
    return layout_;
}

Vector2 TextMesh::topLeft() const {
    const TextLayout& measured = layout();
    const float width = measured.width * unitsPerPixel(), height = measured.height * unitsPerPixel();
    // The anchor's value is read as row times 3 plus column, so its enumerators must keep that
    // order. Value 5 is row 1, column 2: a text 4 wide and 2 high gets its corner at (-4, 1).
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    return {-0.5f * static_cast<float>(column) * width, 0.5f * static_cast<float>(row) * height};
}

float TextMesh::LineStart(const TextLayout::Line& line) const {
    // The room is what the line lacks to the widest one: 60 pixels in a 100-pixel text leave 40,
    // so a centred line moves right by 20 and a right-aligned one by 40.
    const float room = (layout().width - line.width) * unitsPerPixel();
    const float share = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? 0.5f : 1;
    return topLeft().x + share * room;
}

Bounds TextMesh::bounds() const {
    const TextLayout& measured = layout();
    // Both must be zero: a text of line breaks alone has no width but still has a height, and goes
    // on to the box below.
    if (measured.width <= 0 && measured.height <= 0) return {transform().position(), {}};
    const Vector2 corner = topLeft();
    // The layout runs downwards from the corner while y points up, so the lower edge is the corner
    // minus the height.
    return WorldBounds(corner.x, corner.y - measured.height * unitsPerPixel(),
                       corner.x + measured.width * unitsPerPixel(), corner.y);
}

}  // namespace engine
