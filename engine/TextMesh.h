#pragma once

#include <string>

#include "engine/Renderer.h"
#include "engine/TextLayout.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A text drawn in the world. One pixel of the font size is characterSize / 10 world units (before the
// transform's scale), so a line of font size 10 is about one unit high at character size 1. The text is
// measured through TextMetrics::Current(); its bounds follow every change of its fields at once.
class TextMesh final : public Renderer {
    GEMFALL_COMPONENT(TextMesh)
public:
    static constexpr int kDefaultFontSize = 16;
    static constexpr float kUnitsPerPixel = 0.1f;

    static void Describe(TypeBuilder<TextMesh>& type);

    std::string text;
    // A font name of assets/fonts.xml.
    std::string font = "DejaVuSans";
    float characterSize = 1;
    // 0: the default size.
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();
    bool richText = true;
    float lineSpacing = 1;
    // A rim drawn round the letters in this colour (times the text's alpha), so that the text
    // reads on any ground; none while its alpha is 0.
    Color outline{0, 0, 0, 0};

    // The text's box through the transform (position, rotation, lossy scale); no size for an empty text.
    Bounds bounds() const override;
    Color GetTint() const override { return color; }
    void SetTint(Color tint) override { color = tint; }

    // The measured lines, in pixels; measured again when a field they depend on has changed.
    const TextLayout& layout() const;
    // World units (before the transform) per pixel of the layout.
    float unitsPerPixel() const { return characterSize * kUnitsPerPixel; }
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    // The local position of the layout's top left corner, as the anchor places it.
    Vector2 topLeft() const;
    // The local x of a line's start, as the alignment places it.
    float LineStart(const TextLayout::Line& line) const;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override { return Material::OfFont(font); }
    const std::string& DefaultMaterialKey() const override { return font; }

private:
    struct Key {
        std::string text, font;
        int fontSize = -1;
        FontStyle fontStyle = FontStyle::Normal;
        bool richText = true;
        float lineSpacing = 1;
        unsigned metrics = 0;
    };
    bool MeasuredAsIs() const;

    mutable Key measured_;
    mutable TextLayout layout_;
};

}  // namespace engine
