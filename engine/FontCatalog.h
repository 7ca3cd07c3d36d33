#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"

namespace engine {

// One font file (a face of a collection when index > 0), with the file of its bold cut if it has one.
struct FontFace {
    std::string file;
    int index = 0;
    std::string boldFile;
    int boldIndex = 0;
};

// A font name of the game: its faces in order, each character drawn with the first face that has it.
struct FontDef {
    std::string name;
    std::vector<FontFace> faces;
};

// The table of font names to font files, assets/fonts.xml:
//   <fonts default="DejaVuSans"> <font name=".." file=".." index="0" bold=".." boldIndex="0">
//   <fallback file=".." .../> </font> </fonts>
// A file path that is not absolute is looked up in the asset folders.
class FontCatalog {
public:
    static FontCatalog& Current();

    bool LoadText(std::string_view text, std::string_view fileLabel);
    // Reads assets/fonts.xml again; keeps what is loaded when that is the file's faultless reading
    // and the file is unchanged.
    void Reload();

    // The font of that name; the default font, with a log line once per name, when there is none.
    const FontDef& Resolve(std::string_view name) const;
    const std::string& defaultFont() const { return default_; }
    // The path to open for a file of the table.
    static std::string PathOf(const std::string& file);

private:
    std::map<std::string, FontDef, std::less<>> fonts_;
    std::string default_ = "DejaVuSans";
    FontDef builtIn_;
    mutable std::map<std::string, bool, std::less<>> reported_;
    // Set while the table is exactly the faultless reading of this file.
    Resources::TextStamp source_;
};

}  // namespace engine
