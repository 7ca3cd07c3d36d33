#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

enum class SpriteShape { None, Rect, Rounded, Circle, Diamond, Triangle, Hexagon, Polygon, Star, Heart, Hand };
enum class SpriteGradient { None, Vertical, Horizontal, Radial };
enum class SpriteMarkKind {
    Shine,
    StripesH,
    StripesV,
    BombRing,
    Ice,
    Cracks,
    Jelly,
    Arrow,
    Heart,
    Coin,
    Star,
    Lock,
    Button,
    Dot,
    Ring,
    Cross,
    Plus,
    Play,
    Pause,
    Check,
    Flame,
    Eyes,
    Fuse
};

// A drawing on top of a sprite's shape, in the sprite's box.
struct SpriteMark {
    SpriteMarkKind kind = SpriteMarkKind::Shine;
    Color color = Color::white();
    int count = 3;        // stripes, cracks, dots
    float scale = 1;      // fraction of the sprite's box
    Vector2 offset;       // centre offset, in fractions of the box
    float angle = 0;      // degrees, anticlockwise (arrows)
    float width = 0.08f;  // line width, in fractions of the box
};

// Another sprite drawn into a rectangle of this one (atlases of icons): x, y, w, h are fractions
// of this sprite's box from its lower left corner.
struct SpriteLayer {
    std::string sprite;
    float x = 0, y = 0, w = 1, h = 1;
};

// A line of text drawn on a sprite (banners, button captions), centred at its offset.
struct SpriteLabel {
    std::string text;
    std::string font = "DejaVuSans-Bold";
    Color color = Color::white();
    float height = 0.4f;  // fraction of the box's height
    Vector2 offset;       // centre offset, in fractions of the box
};

// A named sprite shape as assets/sprites.xml describes it.
struct SpriteDef {
    std::string name;
    Vector2 size{1, 1};         // world units
    Vector2 pivot{0.5f, 0.5f};  // fractions of the size from the lower left corner
    SpriteShape shape = SpriteShape::Rect;
    int sides = 6;        // polygons
    int points = 5;       // stars
    float inner = 0.5f;   // star inner radius, a fraction of the outer
    float corner = 0.2f;  // rounded corners, a fraction of the shorter side
    Color fill = Color::white();
    Color fill2 = Color::white();  // the gradient's far colour
    SpriteGradient gradient = SpriteGradient::None;
    std::optional<Color> outline;
    float outlineWidth = 0.04f;  // world units
    std::vector<SpriteMark> marks;
    std::vector<SpriteLayer> layers;
    std::vector<SpriteLabel> labels;
    std::string file;
    int line = 0;
};

// A material as assets/sprites.xml describes it (see Material).
struct MaterialDef {
    std::string name;
    Color color = Color::white();
    int renderQueue = 2000;
    std::string texture;
};

// The named sprites and materials of assets/sprites.xml, loaded once. A malformed entry is logged with
// its file and line and left out; the others load.
class SpriteCatalog {
public:
    // The game's catalog, read from the asset folders on first use.
    static SpriteCatalog& Current();

    // Adds the entries of one file's text to those already loaded; false when the file does not parse.
    bool LoadText(std::string_view text, std::string_view fileLabel);
    // Drops everything and reads assets/sprites.xml again; keeps what is loaded when that is the
    // file's faultless reading and the file is unchanged.
    void Reload();
    void Clear();

    // The sprite of that name; nullptr (and a log line, once per name) when there is none.
    const SpriteDef* Find(std::string_view name) const;
    const MaterialDef* FindMaterial(std::string_view name) const;
    const std::map<std::string, SpriteDef, std::less<>>& sprites() const { return sprites_; }

    static std::optional<Color> ParseColor(std::string_view text);

private:
    std::map<std::string, SpriteDef, std::less<>> sprites_;
    std::map<std::string, MaterialDef, std::less<>> materials_;
    mutable std::map<std::string, bool, std::less<>> reportedMissing_;
    // Set while the entries are exactly the faultless reading of this file.
    Resources::TextStamp source_;
};

}  // namespace engine
