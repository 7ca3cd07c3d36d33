/*
 * Measures, draws and lays out single lines of text with SDL_ttf, going from face to face for
 * characters the first one lacks. A line's request builds a face list with Faces, splits the text
 * into runs of one face with Cut, and asks each run's SizedFace for a library font set to its
 * size. Opened files and sized faces stay in two maps until destruction; as map nodes do not move,
 * the pointers to them, also those in laid-out glyphs, hold as long as the TtfFonts lives. Render
 * and Lay first put the text into display order, while Measure takes it as given.
 */
#include "engine/sdl/TtfFonts.h"

#include <algorithm>
#include <filesystem>

#include "engine/FontCatalog.h"
#include "engine/Invariant.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/sdl/BidiLine.h"

namespace engine {

namespace {
constexpr int kMaxSize = 512;
// Whether a face has a character does not depend on its size.
constexpr int kAnySize = 32;
constexpr size_t kCopiesPerFace = 2;
// Files up to this size may have a second copy of a face opened.
constexpr uintmax_t kMostBytesCopied = 4 << 20;

TTF_Font* OpenFont(const std::string& path, int size, long index, int style) {
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, index);
    if (font) TTF_SetFontStyle(font, style);
    return font;
}
}  // namespace

TtfFonts::TtfFonts() {
    initialised_ = TTF_Init() == 0;
    if (!initialised_) Log::Write("TTF_Init failed: ", TTF_GetError());
}

TtfFonts::~TtfFonts() {
    // Fonts are closed while the library is still up, so this comes before TTF_Quit.
    for (auto& entry : opened_)
        for (const SizedFace::Opened::Copy& copy : entry.second.copies) TTF_CloseFont(copy.font);
    if (initialised_) TTF_Quit();
}

// Prefers a copy already at this size, then a new copy while fewer than mostCopies are open, then
// the least recently used one, set to this size. With two copies at 16 and 24, a request for 32
// resets the one used longer ago. A later Use at another size may reset the returned font, so
// callers fetch it again for each piece of work.
TTF_Font* TtfFonts::SizedFace::Use() const {
    std::vector<Opened::Copy>& copies = opened_->copies;
    auto chosen = std::find_if(copies.begin(), copies.end(), [&](const Opened::Copy& c) { return c.size == size_; });
    if (chosen == copies.end() && copies.size() < opened_->mostCopies)
        if (TTF_Font* font = OpenFont(opened_->path, size_, opened_->index, opened_->style))
            chosen = copies.insert(copies.end(), {font, size_, 0});
    if (chosen == copies.end()) {
        // Also reached when a further copy failed to open. There is a copy to take, since Open
        // makes no SizedFace for a face without one.
        chosen = std::min_element(copies.begin(), copies.end(),
                                  [](const Opened::Copy& a, const Opened::Copy& b) { return a.used < b.used; });
        if (TTF_SetFontSize(chosen->font, size_) != 0) {
            Log::Write("Font cannot be set to size ", size_, ": ", TTF_GetError());
            return nullptr;
        }
        chosen->size = size_;
    }
    chosen->used = ++opened_->uses;
    return chosen->font;
}

// A failed look-up is stored too, as an empty optional, so the same character is not asked for
// twice. The returned pointer survives later look-ups, because unordered_map does not move its
// elements when it grows.
const TtfFonts::SizedFace::GlyphMetrics* TtfFonts::SizedFace::Metrics(char32_t code) const {
    auto [it, added] = metrics_.try_emplace(code);
    if (added) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        TTF_Font* font = Use();
        if (font && TTF_GlyphMetrics32(font, static_cast<Uint32>(code), &minX, &maxX, &minY, &maxY, &advance) == 0)
            it->second = GlyphMetrics{minX, maxX, advance};
    }
    return it->second ? &*it->second : nullptr;
}

int TtfFonts::SizedFace::height() const {
    if (!height_) {
        TTF_Font* font = Use();
        height_ = font ? TTF_FontHeight(font) : 0;
    }
    return *height_;
}

int TtfFonts::SizedFace::ascent() const {
    if (!ascent_) {
        TTF_Font* font = Use();
        ascent_ = font ? TTF_FontAscent(font) : 0;
    }
    return *ascent_;
}

const TtfFonts::SizedFace* TtfFonts::Open(const FontFace& face, int size, int style) {
    // A bold request uses the face's own bold file when there is one, and the bold bit then leaves
    // the style so that SDL_ttf does not thicken it again. Bold italic thus becomes a synthetic
    // italic of the bold file; without such a file both are synthetic.
    const bool ownBold = (style & TTF_STYLE_BOLD) && !face.boldFile.empty();
    const std::string path = FontCatalog::PathOf(ownBold ? face.boldFile : face.file);
    const long index = ownBold ? face.boldIndex : face.index;
    const int synthetic = ownBold ? style & ~TTF_STYLE_BOLD : style;
    const auto key = std::make_tuple(path, index, synthetic, size);
    if (auto it = sized_.find(key); it != sized_.end()) return &it->second;
    // The record stays even when opening fails: one without copies marks the face as failed, and
    // later requests find it instead of trying again. failedFiles_ carries the failure over to
    // other indexes and styles of the same file that are not open yet.
    auto [opened, added] = opened_.try_emplace(std::make_tuple(path, index, synthetic));
    // The font library crashes on a negative index; the catalog reads none.
    if (added && initialised_ && !failedFiles_.contains(path) && Check(index >= 0, "font face index is not negative")) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            // A pipe or a device would hold up the font library's read for good.
            failedFiles_.insert(path);
            Log::Write("Font file ", path, " is not a regular file; it is not opened");
        } else if (TTF_Font* font = OpenFont(path, size, index, synthetic)) {
            const uintmax_t bytes = std::filesystem::file_size(path, error);
            // A file whose size cannot be read gets one copy, like a large one.
            const size_t mostCopies = !error && bytes <= kMostBytesCopied ? kCopiesPerFace : 1;
            opened->second = {path, index, synthetic, {{font, size, 0}}, mostCopies, 0};
        } else {
            failedFiles_.insert(path);
            Log::Write("Font file ", path, " cannot be opened: ", TTF_GetError());
        }
    }
    if (opened->second.copies.empty()) return nullptr;
    return &sized_.emplace(key, SizedFace(opened->second, size)).first->second;
}

int TtfFonts::Style(bool bold, bool italic) {
    return (bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL) | (italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
}

// Asks the first copy without going through Use, so a check neither resets a size nor counts as a
// use.
bool TtfFonts::Provides(const SizedFace& face, char32_t code) {
    // Whatever size the font is at.
    return TTF_GlyphIsProvided32(face.opened_->copies.front().font, static_cast<Uint32>(code)) != 0;
}

// Tries faces in order and stops at the first that opens, leaving later ones untried. When none
// opens it starts over with the default font; the name check ends the recursion if that fails as
// well, and first is then null.
TtfFonts::FaceList TtfFonts::Faces(std::string_view font, int size, int style) {
    FaceList list;
    list.faces = &FontCatalog::Current().Resolve(font).faces;
    list.size = std::clamp(size, 1, kMaxSize);
    list.style = style;
    list.opened.resize(list.faces->size());
    for (size_t i = 0; i < list.faces->size() && !list.first; ++i) list.first = Face(list, i);
    if (!list.first && font != FontCatalog::Current().defaultFont())
        return Faces(FontCatalog::Current().defaultFont(), size, style);
    return list;
}

// An unset optional means the face has not been tried, while a null pointer inside it records a
// failure that is not retried for this list.
const TtfFonts::SizedFace* TtfFonts::Face(FaceList& list, size_t index) {
    std::optional<const SizedFace*>& opened = list.opened[index];
    if (!opened) opened = Open((*list.faces)[index], list.size, list.style);
    return *opened;
}

// Joins neighbouring characters of the same face into one segment. A character goes to the first
// face if it has it, else to the first later face that does, and stays with the first face when
// none does. With a Latin first face and a Japanese second one that also has digits, "日本5A" gives
// "日本5" and "A". Callers make sure that faces.first is not null.
std::vector<TtfFonts::Segment> TtfFonts::Cut(FaceList& faces, std::string_view line) {
    std::vector<Segment> segments;
    for (size_t at = 0; at < line.size();) {
        const size_t start = at;
        const char32_t c = Utf8::Next(line, at);
        const SizedFace* chosen = faces.first;
        // Digits, blanks and ASCII marks stay in the face of the text around them when it has
        // them, so that a number in Japanese is drawn as the Japanese around it.
        const bool common = c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
        const SizedFace* around = segments.empty() ? nullptr : segments.back().face;
        // A space is not checked for a glyph: it joins the face before it, or the first face at
        // the start of a line.
        if (common && around && (c == ' ' || Provides(*around, c))) {
            chosen = around;
        } else if (c != ' ' && !Provides(*faces.first, c)) {
            for (size_t i = 0; i < faces.faces->size(); ++i) {
                if (const SizedFace* face = Face(faces, i); face && Provides(*face, c)) {
                    chosen = face;
                    break;
                }
            }
        }
        if (segments.empty() || segments.back().face != chosen) segments.push_back({chosen, {}});
        segments.back().text.append(line.substr(start, at - start));
    }
    return segments;
}

// Opens faces in order until one has the character, so asking for a character that the font lacks
// tries them all.
bool TtfFonts::HasGlyph(std::string_view font, bool bold, char32_t code) {
    FaceList faces = Faces(font, kAnySize, Style(bold, false));
    for (size_t i = 0; faces.first && i < faces.faces->size(); ++i)
        if (const SizedFace* face = Face(faces, i); face && Provides(*face, code)) return true;
    return faces.first && Provides(*faces.first, code);
}

TextMetrics::LineSize TtfFonts::Measure(std::string_view font, int size, bool bold, std::string_view line) {
    FaceList faces = Faces(font, size, Style(bold, false));
    TTF_Font* first = faces.first ? faces.first->Use() : nullptr;
    if (!first) return TextMetrics::FixedWidth().Measure(font, size, bold, line);
    // Starting from the first face's line skip gives an empty line a height too; a segment in a
    // taller face can only raise it.
    TextMetrics::LineSize result{0, static_cast<float>(TTF_FontLineSkip(first))};
    for (const Segment& segment : Cut(faces, line)) {
        TTF_Font* face = segment.face->Use();
        if (!face) continue;
        int width = 0, height = 0;
        if (TTF_SizeUTF8(face, segment.text.c_str(), &width, &height) == 0) result.width += static_cast<float>(width);
        result.height = std::max(result.height, static_cast<float>(TTF_FontLineSkip(face)));
    }
    return result;
}

SDL_Surface* TtfFonts::Render(std::string_view font, int size, bool bold, bool italic, std::string_view line) {
    if (line.empty()) return nullptr;
    const std::string shown = BidiLine::DisplayOrder(line);
    FaceList faces = Faces(font, size, Style(bold, italic));
    if (!faces.first) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> parts;
    std::vector<int> ascents;
    int width = 0, ascent = 0;
    for (const Segment& segment : Cut(faces, shown)) {
        TTF_Font* face = segment.face->Use();
        SDL_Surface* part = face ? TTF_RenderUTF8_Blended(face, segment.text.c_str(), white) : nullptr;
        // A part that cannot be drawn is left out and the next one closes up to it.
        if (!part) continue;
        parts.push_back(part);
        ascents.push_back(segment.face->ascent());
        width += part->w;
        ascent = std::max(ascent, segment.face->ascent());
    }
    // The parts stand on one baseline.
    int height = 0;
    // With ascents 20 and 26 and heights 25 and 30, the first part starts 6 pixels down and the
    // line is max(6 + 25, 0 + 30) = 31 high.
    for (size_t i = 0; i < parts.size(); ++i) height = std::max(height, ascent - ascents[i] + parts[i]->h);
    SDL_Surface* whole = nullptr;
    if (parts.size() == 1) {
        // A single part is handed on as it is; either way the caller frees the result.
        whole = parts.front();
    } else if (!parts.empty()) {
        whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        int x = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            SDL_Surface* part = parts[i];
            // Without a target surface the loop still runs, to free the parts.
            if (whole) {
                // Colour and alpha are copied unchanged. Blending onto the empty surface would
                // multiply the white by its alpha and turn soft edges grey.
                SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
                SDL_Rect where{x, ascent - ascents[i], part->w, part->h};
                SDL_BlitSurface(part, nullptr, whole, &where);
            }
            x += part->w;
            SDL_FreeSurface(part);
        }
    }
    return whole;
}

TtfFonts::GlyphLine TtfFonts::Lay(std::string_view font, int size, bool bold, bool italic, std::string_view line) {
    GlyphLine laid;
    if (line.empty()) return laid;
    const std::string shown = BidiLine::DisplayOrder(line);
    FaceList faces = Faces(font, size, Style(bold, italic));
    if (!faces.first) return laid;
    // Each face's part is drawn on its own and the parts set side by side on one baseline. In a
    // part, glyphs follow their advances (unkerned, as the font library draws); the part spans
    // its glyphs' ink and advances, from the leftmost ink or the start.
    std::vector<int> partAscents, partHeights;
    for (const Segment& segment : Cut(faces, shown)) {
        const size_t first = laid.glyphs.size();
        int pen = 0, left = 0, right = 0;
        for (size_t at = 0; at < segment.text.size();) {
            const char32_t code = Utf8::Next(segment.text, at);
            const SizedFace::GlyphMetrics* metrics = segment.face->Metrics(code);
            // A character without metrics gets no glyph and takes no room.
            if (!metrics) continue;
            // A glyph's own image starts at its ink when that lies left of its origin.
            laid.glyphs.push_back({segment.face, code, pen + std::min(0, metrics->minX), 0});
            left = std::min(left, pen + metrics->minX);
            right = std::max(right, pen + metrics->maxX);
            pen += metrics->advance;
        }
        // A lone glyph with minX -2, maxX 8 and advance 9 gives left -2, right 8 and pen 9, so the
        // width is 11, and the shift below moves its x from -2 to 0.
        const int width = std::max(right, pen) - left;
        if (width <= 0) {  // nothing the library would draw
            laid.glyphs.resize(first);
            continue;
        }
        // Ascents and heights are stored once per glyph, not per segment, to share their index
        // with laid.glyphs in the last loop.
        for (size_t i = first; i < laid.glyphs.size(); ++i) {
            laid.glyphs[i].x += laid.width - left;
            partAscents.push_back(segment.face->ascent());
            partHeights.push_back(segment.face->height());
        }
        laid.width += width;
    }
    const int ascent = partAscents.empty() ? 0 : *std::max_element(partAscents.begin(), partAscents.end());
    for (size_t i = 0; i < laid.glyphs.size(); ++i) {
        // Vertical places have to wait until here, when the largest ascent of the whole line is
        // known.
        laid.glyphs[i].y = ascent - partAscents[i];
        laid.height = std::max(laid.height, laid.glyphs[i].y + partHeights[i]);
    }
    return laid;
}

}  // namespace engine
