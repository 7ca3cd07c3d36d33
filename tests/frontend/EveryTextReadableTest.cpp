#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Utf8.h"
#include "engine/sdl/TtfFonts.h"
#include "frontend/LanguageManager.h"
#include "frontend/LineBreakUnits.h"
#include "frontend/RightToLeftText.h"
#include "frontend/XmlTextContent.h"
#include "tests/support/GameServer.h"
#include "tests/support/QuietLevel.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/WinStreak.h"

namespace {

using LM = LanguageManager;

// Every shipped language and the made-up one, which has no file of its own.
const char* const kLanguages[] = {"_en", "_de", "_es", "_srb", "_ar", "_jp", "_kor", "_zh", "_alien"};
enum class Scene { Start, Map, Level, LevelEnds, RatePrompt };
constexpr std::array kScenes = {Scene::Start, Scene::Map, Scene::Level, Scene::LevelEnds, Scene::RatePrompt};
const char* NameOf(Scene scene) {
    switch (scene) {
        case Scene::Start: return "Start";
        case Scene::Map: return "Map";
        case Scene::Level: return "Level";
        case Scene::LevelEnds: return "LevelEnds";
        case Scene::RatePrompt: return "RatePrompt";
    }
    return "?";
}

// A shown text as the looks dump writes it.
struct ShownText {
    std::string path, font, text;
    bool bold = false, enabled = true;
    float alpha = 1;
    std::array<float, 4> bounds{};
    std::optional<std::array<float, 4>> box;
};

std::array<float, 4> Corners(const std::string& line, std::string_view key) {
    std::array<float, 4> corners{};
    const size_t at = line.find(key);
    std::istringstream numbers(line.substr(at + key.size()));
    char comma = 0;
    numbers >> corners[0] >> comma >> corners[1] >> comma >> corners[2] >> comma >> corners[3];
    return corners;
}

std::string Unquoted(std::string_view quoted) {
    std::string text;
    for (size_t at = 1; at + 1 < quoted.size(); ++at) {
        if (quoted[at] == '\\' && at + 2 < quoted.size()) {
            ++at;
            text += quoted[at] == 'n' ? '\n' : quoted[at];
        } else {
            text += quoted[at];
        }
    }
    return text;
}

std::vector<ShownText> Texts(const std::string& looks) {
    std::vector<ShownText> texts;
    std::istringstream in(looks);
    for (std::string line; std::getline(in, line);) {
        const size_t font = line.find(" font=");
        const size_t text = line.find(" text=\"");
        if (font == std::string::npos || text == std::string::npos) continue;
        ShownText shown;
        shown.path = line.substr(0, font);
        shown.font = line.substr(font + 6, line.find(' ', font + 6) - font - 6);
        shown.text = Unquoted(std::string_view(line).substr(text + 6));
        const std::string head = line.substr(0, text);
        shown.bold = head.find(" bold=1") != std::string::npos;
        shown.enabled = head.find(" enabled=0") == std::string::npos;
        shown.alpha = Corners(head, " color=")[3];
        shown.bounds = Corners(head, " bounds=");
        if (head.find(" box=") != std::string::npos) shown.box = Corners(head, " box=");
        texts.push_back(std::move(shown));
    }
    return texts;
}

// What a text shows, without rich-text tags, line breaks and blanks.
std::u32string Letters(std::string_view text) {
    std::u32string letters;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '<') {
            const size_t end = text.find('>', at);
            if (end != std::string_view::npos) {
                at = end + 1;
                continue;
            }
        }
        const char32_t c = engine::Utf8::Next(text, at);
        if (c > ' ' && c != 0x200F && c != 0x200E) letters += c;
    }
    return letters;
}

// Latin capitals as small letters: a scene's English text may differ from the file's in case alone.
std::u32string Folded(std::u32string text) {
    for (char32_t& c : text)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return text;
}

// Anything but ASCII punctuation, dashes and the CJK and full-width marks.
bool IsWordCharacter(char32_t c) {
    if (c < 0x80) return std::isalnum(static_cast<int>(c)) != 0;
    return !(c >= 0x2010 && c <= 0x2027) && !(c >= 0x3000 && c <= 0x3003) && !(c >= 0xFF01 && c <= 0xFF0F) &&
           !(c >= 0xFF1A && c <= 0xFF1F);
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// The letters show the file's text with its "#" and "$" filled in by numbers.
bool Shows(const std::u32string& shown, const std::u32string& text) {
    size_t at = 0;
    for (char32_t c : text) {
        if (c == '#' || c == '$') {
            if (at >= shown.size() || !IsDigit(shown[at])) return false;
            while (at < shown.size() && IsDigit(shown[at])) ++at;
        } else {
            if (at >= shown.size() || shown[at] != c) return false;
            ++at;
        }
    }
    return at == shown.size();
}

std::string Utf8Of(char32_t c) {
    std::string out;
    engine::Utf8::Append(c, out);
    return out;
}

class EveryTextReadable : public ShippedLevel, public testing::WithParamInterface<std::tuple<const char*, Scene>> {
protected:
    void SetUp() override {
        ShippedLevel::SetUp();
        language = std::get<0>(GetParam());
        english = FileTexts("_en");
        own = FileTexts(language);
        if (!fonts) fonts = std::make_unique<engine::TtfFonts>();
        savedSettings = "choosenLanguage=string:" + language + "\n";
    }

    // The texts of a language file by position, as the game holds them; none for a language without one.
    std::vector<std::u32string> FileTexts(const std::string& suffix) const {
        pugi::xml_document file;
        const std::string path =
            std::string(GEMFALL_ASSET_DIR) + "/" + std::string(LM::kLanguageFilePrefix) + suffix + ".xml";
        std::vector<std::u32string> texts;
        if (!file.load_file(path.c_str())) return texts;
        for (pugi::xml_node child : file.document_element().children())
            if (child.type() == pugi::node_element) {
                const std::string text = XmlTextContent::Of(child);
                texts.push_back(Letters(suffix == "_ar" ? RightToLeftText::Shape(text) : text));
            }
        return texts;
    }

    // The view of the main camera on a portrait phone.
    static std::array<float, 4> View(const std::string& cameras) {
        std::istringstream in(cameras);
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("Main Camera pos=")) continue;
            float x = 0, y = 0, size = 0;
            char comma = 0;
            std::istringstream pos(line.substr(line.find("pos=") + 4));
            pos >> x >> comma >> y;
            std::istringstream(line.substr(line.find("size=") + 5)) >> size;
            const float halfWidth = size * 9 / 16;
            return {x - halfWidth, y - size, x + halfWidth, y + size};
        }
        return {-4.5f, -8, 4.5f, 8};
    }

    // Runs the road to `frame` and checks every text shown there; returns the objects for taps.
    std::vector<Line> Check(const std::string& screen, int64_t frame) {
        const std::string out = RunTo(frame, {"objects", "looks", "cameras"});
        const std::array<float, 4> view = View(Block(out, "cameras", frame));
        int inView = 0;
        std::vector<ShownText> seen;
        for (const ShownText& shown : Texts(Block(out, "looks", frame))) {
            const float x = (shown.bounds[0] + shown.bounds[2]) / 2, y = (shown.bounds[1] + shown.bounds[3]) / 2;
            if (!shown.enabled || shown.alpha < 0.05f || x < view[0] || x > view[2] || y < view[1] || y > view[3])
                continue;
            const std::u32string letters = Letters(shown.text);
            // Nothing of a text scaled to nothing is seen.
            if (letters.empty() || shown.bounds[3] <= shown.bounds[1]) continue;
            ++inView;
            seen.push_back(shown);
            CheckGlyphs(screen, shown, letters);
            CheckTranslated(screen, shown, letters);
            CheckFits(screen, shown);
            CheckLineStarts(screen, shown);
            CheckSize(screen, shown, view[3] - view[1]);
        }
        EXPECT_GT(inView, 0) << language << ", " << screen << ": no text in the view";
        CheckOverlaps(screen, seen);
        return Objects(Block(out, "objects", frame));
    }

    void Report(const std::string& screen, const ShownText& shown, const std::string& fault) {
        if (reported.insert(shown.path + "|" + fault).second)
            ADD_FAILURE() << language << ", " << screen << ": " << shown.path << " \"" << shown.text << "\" " << fault;
    }

    void CheckGlyphs(const std::string& screen, const ShownText& shown, const std::u32string& letters) {
        std::string missing;
        for (char32_t c : letters)
            if (!fonts->HasGlyph(shown.font, shown.bold, c) && missing.find(Utf8Of(c)) == std::string::npos)
                missing += Utf8Of(c);
        if (!missing.empty()) Report(screen, shown, "has characters no face of " + shown.font + " has: " + missing);
    }

    void CheckTranslated(const std::string& screen, const ShownText& shown, const std::u32string& letters) {
        if (language == "_en") return;
        const std::u32string folded = Folded(letters);
        for (size_t position = 0; position < english.size() && position < own.size(); ++position)
            if (Shows(folded, Folded(english[position])) && !Shows(folded, Folded(own[position])))
                Report(screen, shown, "is English where the language file has its own text");
    }

    void CheckFits(const std::string& screen, const ShownText& shown) {
        if (!shown.box) return;
        const auto& box = *shown.box;
        const auto& text = shown.bounds;
        // A hundredth of a unit is well under a pixel.
        constexpr float kSlack = 0.01f;
        const float width = text[2] - text[0], height = text[3] - text[1];
        if (width > box[2] - box[0] + kSlack || height > box[3] - box[1] + kSlack)
            Report(screen, shown, "overflows its box");
    }

    // A line is at least this share of the view's height: on a phone of 1280 pixels, 20 pixels.
    static constexpr float kSmallestLine = 1.0f / 64;
    void CheckSize(const std::string& screen, const ShownText& shown, float viewHeight) {
        const float line = LineHeight(shown);
        if (line < kSmallestLine * viewHeight)
            Report(screen, shown,
                   "is too small to read: its lines are " + std::to_string(line / viewHeight * 1280) +
                       " pixels high on a 1280-pixel screen");
    }

    // No text of a screen covers another of it, but a shadow its own text. (A popup covers what is
    // under it as a whole; texts of different roots are not compared, and copies of a template,
    // such as the scores that fly off the board, are roots of their own.)
    void CheckOverlaps(const std::string& screen, const std::vector<ShownText>& texts) {
        const auto root = [](const std::string& path) { return path.substr(0, path.find('/')); };
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const ShownText& a = texts[i];
                const ShownText& b = texts[j];
                if (a.text == b.text || root(a.path) != root(b.path) || root(a.path).ends_with("(Clone)") ||
                    b.path.starts_with(a.path + "/") || a.path.starts_with(b.path + "/"))
                    continue;
                const float width = std::min(a.bounds[2], b.bounds[2]) - std::max(a.bounds[0], b.bounds[0]);
                const float height = std::min(a.bounds[3], b.bounds[3]) - std::max(a.bounds[1], b.bounds[1]);
                if (width > kOverlapSlack && height > kLeading * (LineHeight(a) + LineHeight(b)))
                    Report(screen, a, "overlaps " + b.path + " \"" + b.text + "\"");
            }
    }
    // Lines' boxes reach a little beyond the letters, and above and below them by their leading.
    static constexpr float kOverlapSlack = 0.08f;
    static constexpr float kLeading = 0.25f;
    static float LineHeight(const ShownText& shown) {
        return (shown.bounds[3] - shown.bounds[1]) / (1 + static_cast<float>(std::ranges::count(shown.text, '\n')));
    }

    // No line begins with a mark that closes what comes before it, nor is a mark alone.
    void CheckLineStarts(const std::string& screen, const ShownText& shown) {
        const std::string& text = shown.text;
        for (size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
            const std::string line = text.substr(start, text.find('\n', start) - start);
            size_t at = 0;
            if (!line.empty() && !LineBreakUnits::MayStartLine(engine::Utf8::Next(line, at)))
                Report(screen, shown, "has a line that begins with " + line.substr(0, at));
            const std::u32string letters = Letters(line);
            if (!letters.empty() && std::ranges::none_of(letters, IsWordCharacter))
                Report(screen, shown, "has a line of marks alone: " + line);
            if (text.find('\n', start) == std::string::npos) break;
        }
    }

    // Checks the screen every 50 frames from `from` until the popup stands in the level's view (its
    // camera at x 4); the frame and the objects there.
    std::pair<int64_t, std::vector<Line>> Until(const std::string& screen, std::string_view popup, int64_t from) {
        for (int64_t frame = from; frame < from + 3000; frame += 50) {
            std::vector<Line> shown = Check(screen, frame);
            const Line* line = Shown(shown, popup);
            if (line && std::abs(line->x - 4) < 0.5f) return {frame, std::move(shown)};
        }
        ADD_FAILURE() << language << ": " << popup << " did not come";
        return {from, {}};
    }

    // A popup's text leaves the button it points at to be seen.
    void ExpectApart(const std::vector<Line>& lines, std::string_view text, std::string_view button) {
        const Line* a = Shown(lines, text);
        const Line* b = Shown(lines, button);
        ASSERT_TRUE(a && a->box && b && b->box) << text << " or " << button << " is not shown";
        const auto& p = *a->box;
        const auto& q = *b->box;
        EXPECT_TRUE(p[2] <= q[0] || q[2] <= p[0] || p[3] <= q[1] || q[3] <= p[1])
            << language << ": " << text << " covers " << button;
    }

    int64_t Tap(const std::vector<Line>& lines, std::string_view button, int64_t frame) {
        return TapOn(lines, button, frame + 1);
    }
    int64_t Back(int64_t frame) {
        road += "at " + std::to_string(frame + 1) + " key back\n";
        return frame + 2;
    }

    // Writes a file of the overlay laid over the shipped assets, and lays it over them.
    void Overlay(const std::string& name, const std::string& text) {
        const std::filesystem::path file = dir / "overlay" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        if (arguments.find(" --assets ") == std::string::npos)
            arguments += " --assets " + Quote((dir / "overlay").string());
    }
    // Paints the quiet board at `frame`, but for the cells `keep` (column, row) leaves as they are;
    // its red pieces, and so the run its one move makes, take the colour `run`.
    void PaintQuiet(int64_t frame, const std::vector<std::pair<int, int>>& keep = {}, char run = 'R') {
        std::vector<std::string> rows = QuietLevel::kQuietBoard;
        for (std::string& row : rows)
            for (size_t at = 0; at < row.size(); at += 3)
                if (row[at] == 'R' || row[at] == run) row[at] = row[at] == 'R' ? run : 'R';
        for (auto [column, row] : keep)
            rows[static_cast<size_t>(4 - row)].replace(3 * static_cast<size_t>(column), 2, "..");
        const std::filesystem::path file = dir / ("quiet-board-" + std::to_string(frame) + ".txt");
        std::ofstream board(file);
        for (const std::string& row : rows) board << row << "\n";
        road += "at " + std::to_string(frame) + " paintboard " + file.string() + "\n";
    }

    void TearDown() override {
        server.Stop();
        ShippedLevel::TearDown();
    }

    GameServer server;
    std::string language;
    std::vector<std::u32string> english, own;
    std::set<std::string> reported;
    static inline std::unique_ptr<engine::TtfFonts> fonts;
};

TEST_P(EveryTextReadable, EveryScreenShowsReadableTextsInTheLanguage) {
    switch (std::get<1>(GetParam())) {
        case Scene::Start: {
            // A first run asks for the language, in English.
            const std::string chosen = savedSettings;
            savedSettings.clear();
            own = english;
            Check("first-run language list", 100);
            // Over it, the notice of settings that cannot be kept: their folder cannot be made.
            arguments = "--prefs /proc/gemfall/prefs.txt";
            Check("settings notice over the language list", 240);
            arguments.clear();
            own = FileTexts(language);
            // A daily reward is due.
            savedSettings = chosen + "coins=int:5000\nLastDailyRewards-1=string:2000-01-01 00:00:00\n";
            std::vector<Line> shown = Check("daily screen", 60);
            int64_t frame = Tap(shown, "day1/collectDaily", 60) + 90;
            shown = Check("start screen", frame);
            frame = Tap(shown, "ButtonLanguage", frame) + 60;
            Check("language list", frame);
            frame = Back(frame) + 60;
            for (const char* button : {"addLife", "ButtonPrivacyPolicy", "Options"}) {
                frame = Tap(Check("start screen", frame), button, frame) + 60;
                Check(std::string("opened by ") + button, frame);
                frame = Back(frame) + 60;
            }
            // Signed in with the game server: the coin shop opens, and the options offer Log Out.
            road.clear();
            savedSettings = chosen + "coins=int:5000\n";
            ASSERT_TRUE(server.Start());
            arguments = "--server " + server.host();
            frame = Tap(Check("signed out", 100), "ButtonSignUp/ButtonFBLogin", 100) + 120;
            frame = Tap(Check("signed in", frame), "AddCoins", frame) + 60;
            frame = Tap(Check("coin shop", frame), "inAppScreen/cancel", frame) + 60;
            frame = Tap(Check("signed in again", frame), "Options", frame) + 60;
            Check("options signed in", frame);
            // An account the server knows, and progress on this device: which to keep.
            GameServer::Account known;
            known.coins = 1000;
            known.levels[1] = {1, 500};
            server.Put("5554001", known);
            road.clear();
            savedSettings = chosen + "desktopAccountId=string:5554001\nworld1star1=int:3\nHighScoreW1L1=int:4200\n";
            TapOn(ObjectsAt(100), "ButtonSignUp/ButtonFBLogin", 101);
            const std::vector<Line> asked = Check("keep-progress dialog", 300);
            const Line* dialog = Shown(asked, "keepProgres");
            EXPECT_TRUE(dialog && std::abs(dialog->x) < 0.5f) << language << ": the keep-progress dialog did not come";
            break;
        }
        case Scene::Map: {
            // World 1 half won, world 2 locked; no coins for a life, so that its button opens the coin shop.
            const std::string chosen = savedSettings;
            savedSettings += "coins=int:0\nLIVES=int:3\n";
            arguments = "--scene 'MAPA scena'";
            int64_t frame = Tap(Check("map", 150), "addLife", 150) + 60;
            Check("coin shop", frame);
            // Without lives, a level's button offers to wait for one.
            road.clear();
            savedSettings = chosen + "coins=int:0\nLIVES=int:0\n";
            frame = Tap(ObjectsAt(150), "Mapa Svetovi_1", 150) + 120;
            frame = Tap(ObjectsAt(frame), "Nivoi/nivo1", frame) + 120;
            Check("out of lives", frame);
            // With coins, the heart shop.
            road.clear();
            savedSettings = chosen + "coins=int:1000\nLIVES=int:3\n";
            for (int level = 1; level <= 7; ++level) savedSettings += "world1star" + std::to_string(level) + "=int:3\n";
            savedSettings += "world1star8=int:0\n";
            frame = 150;
            frame = Tap(Check("map", frame), "addLife", frame) + 60;
            frame = Tap(Check("heart shop", frame), "Srce Kupovna/buyLife", frame) + 60;
            Check("heart bought", frame);
            // A tap beside the heart shop closes it.
            road += "at " + std::to_string(frame + 1) + " tap 0 -7.9\n";
            frame += 60;
            std::vector<Line> shown;
            frame = Tap(Check("map again", frame), "Mapa Svetovi_1", frame) + 120;
            // A collecting level and a scoring one.
            for (const char* level : {"Nivoi/nivo7", "Nivoi/nivo8"}) {
                frame = Tap(Check("world 1", frame), level, frame) + 120;
                frame = Tap(Check(std::string("level panel of ") + level, frame), "ButtonCancel", frame) + 60;
            }
            frame = Tap(Check("world 1 again", frame), "ButtonBackNesto", frame) + 120;
            shown = Check("out of world 1", frame);
            for (int slot = 2; slot <= 12; ++slot) {
                frame = Tap(shown, "ButtonRight", frame) + 90;
                shown = Check("world slot " + std::to_string(slot), frame);
                if (slot == 2) {
                    frame = Tap(shown, "Mapa Svetovi_2", frame) + 90;
                    ExpectApart(Check("locked planet hint", frame), "hint/zakljucanText", "otkljucaj2");
                    road += "at " + std::to_string(frame + 1) + " tap 0 6\n";
                    frame += 120;
                    shown = Check("hint gone", frame);
                }
            }
            break;
        }
        case Scene::Level: {
            // Level 7 through the map's panel.
            savedSettings += "coins=int:1000\nLIVES=int:5\nworld1star7=int:0\n";
            for (int level = 1; level <= 6; ++level) savedSettings += "world1star" + std::to_string(level) + "=int:3\n";
            arguments = "--scene 'MAPA scena'";
            int64_t frame = Tap(ObjectsAt(150), "Mapa Svetovi_1", 150) + 120;
            frame = Tap(ObjectsAt(frame), "Nivoi/nivo7", frame) + 120;
            frame = Tap(ObjectsAt(frame), "ButtonPlay", frame);
            for (int64_t wait : {120, 160, 200}) Check("level from the map", frame + wait);
            frame += 400;
            frame = Tap(Check("level", frame), "ButtonPause", frame) + 60;
            Check("pause", frame);
            frame = Back(frame) + 60;
            Check("resumed", frame);
            // Level 1 teaches the swaps.
            road.clear();
            arguments = "--scene GameScene --world 1 --level 1";
            for (int64_t at : {150, 300, 500}) Check("tutorial", at);
            // Level 7 won with one swap.
            road.clear();
            arguments = "--scene GameScene --world 1 --level 7";
            PlayTheWinningSwap();
            Check("winning", kSwap + 300);
            // Next brings level 8 through the curtain with its goal popup.
            auto [won, winScreen] = Until("won", "Interfejs Gameplay_Kraj win", kSwap + 600);
            frame = Tap(winScreen, "Interfejs Gameplay_Kraj win/ButtonNext", won);
            Until("goal popup", "Interfejs Mapa_0", frame + 100);
            // Level 7's only move spent: the continue offer, then the fail screen.
            road.clear();
            arguments = "--scene GameScene --world 1 --level 7";
            PlayTheLosingSwap();
            auto [lost, failScreen] = Until("continue offer", "Interfejs Gameplay_Kraj fail", kSwap + 200);
            frame = Tap(failScreen, "Interfejs Gameplay_Kraj fail/EndButton", lost) + 120;
            Check("failed", frame);
            // Level 2 of world 2 gives 90 seconds from the first swap: the offer for more time.
            road = "at 400 drag cell 0 0 cell 1 0\n";
            arguments = "--scene GameScene --world 2 --level 2";
            Until("out of time", "Interfejs Gameplay_Kraj fail", 400 + 90 * 60);
            break;
        }
        case Scene::LevelEnds: {
            // A countdown bomb one move from going off, in the quiet level's bottom left corner.
            std::string bombTable = QuietLevel::Table(5, {"RRRRR", "RRRRR", "RRRRR", "RRRRR", "KRRRR"});
            bombTable += "\n0\n0\n0\n";  // no magic breakers or bombs drop
            // Countdowns, two digits a cell, top row first: the bomb's is 1.
            for (int row = 4; row >= 0; --row) bombTable += row == 0 ? "0100000000\n" : "0000000000\n";
            bombTable += "0:0$1:0$2:0$3:0$4:0$\n0\n0\n";                          // no rockets, no chameleons
            for (int row = 0; row < 10; ++row) bombTable += "NNNNNNNNNNNNNNN\n";  // no teleporters
            arguments = "--scene GameScene --world 2 --level 3";
            Overlay("Tables/TableLevel23.txt", bombTable);
            PaintQuiet(1, {{0, 0}});
            road += QuietLevel::QuietSwap(150);
            auto [lost, failScreen] = Until("bomb gone off", "Interfejs Gameplay_Kraj fail", 200);
            int64_t frame = Tap(failScreen, "Interfejs Gameplay_Kraj fail/EndButton", lost) + 120;
            Check("failed by the bomb", frame);
            // The scale's pans drift apart: the quiet run, in the left pan's colour, empties it.
            road.clear();
            arguments = "--scene GameScene --world 6 --level 1";
            savedSettings += "tutorijalBalance=int:1\ntutorijalNivo1=int:1\n";
            Overlay("Tables/TableLevel101.txt", QuietLevel::QuietTable("BalanceInTurns\n2/4\n2/4\n2/4\n20\n3"));
            const std::string leftPan = Value(Block(RunTo(100, {"state"}), "state", 100), "collectCandy[0].boja");
            PaintQuiet(101, {}, leftPan.front());
            road += QuietLevel::QuietSwap(150);
            Until("scale tipped", "Interfejs Gameplay_Kraj fail", 200);
            // A rocket two rows under the top climbs a row after each move, and blows up at the top.
            road.clear();
            arguments = "--scene GameScene --world 2 --level 3";
            Overlay("Tables/TableLevel23.txt", QuietLevel::Table(5, {"RRRRR", "RRRRR", "RRRRO", "RRRRR", "RRRRR"}));
            for (int move = 0; move < 3; ++move) {
                PaintQuiet(100 + 300 * move, {{4, 2 + move}});
                road += QuietLevel::QuietSwap(150 + 300 * move);
            }
            Until("rocket at the top", "Interfejs Gameplay_Kraj fail", 800);
            // Two pieces among stones: no reshuffle finds a move.
            road.clear();
            Overlay("Tables/TableLevel23.txt", QuietLevel::Table(5, {"11111", "11111", "11R11", "11111", "1111R"}));
            Until("no move after reshuffles", "Interfejs Gameplay_Kraj fail", 900);
            // The last life taken by a restart from the pause: the out-of-lives screen, whose +1 opens
            // the coin shop to a player without the coins for a life.
            road.clear();
            const std::string settings = savedSettings;
            savedSettings = settings + "LIVES=int:1\ncoins=int:0\n";
            arguments = "--scene GameScene --world 1 --level 7";
            frame = Tap(Check("level", 400), "ButtonPause", 400) + 60;
            frame = Tap(Check("pause", frame), "Interfejs Gameplay_pauza/ButtonRestart", frame);
            auto [empty, outOfLives] = Until("out of lives", "Interfejs Gameplay_time", frame + 10);
            frame = Tap(outOfLives, "Interfejs Gameplay_time/GetButton", empty);
            Until("coin shop over out of lives", "inAppScreen", frame + 10);
            // With coins and a life to fill, the heart button opens the heart shop over the level.
            road.clear();
            savedSettings = settings + "LIVES=int:3\ncoins=int:1000\n";
            frame = Tap(Check("level", 400), "ShopButtons/addLife", 400) + 60;
            const std::vector<Line> shop = Check("heart shop in the level", frame);
            const Line* heart = Shown(shop, "Srce Kupovna");
            EXPECT_TRUE(heart && heart->box && (*heart->box)[2] > (*heart->box)[0] + 1)
                << language << ": the heart shop did not open";
            break;
        }
        case Scene::RatePrompt: {
            // A player who has never rated wins eleven levels in a row through the win screens' Next.
            arguments = "--scene GameScene --world " + std::to_string(WinStreak::kWorld) + " --level " +
                        std::to_string(WinStreak::kFirstLevel);
            for (int level = WinStreak::kFirstLevel; level <= WinStreak::kFirstLevel + WinStreak::kWins; ++level) {
                savedSettings += WinStreak::TutorialSeen(level) + "=int:1\n";
                Overlay(WinStreak::TableFile(level), QuietLevel::QuietTable(WinStreak::kOneMoveWon));
            }
            PaintQuiet(1);
            road += QuietLevel::QuietSwap(WinStreak::kFirstSwap);
            int64_t frame = WinStreak::kFirstSwap + WinStreak::kWinScreenUp;
            // The screens look the same each time: the first win's are checked, their buttons kept.
            const std::vector<Line> winScreen = Check("won in a row", frame);
            frame = Tap(winScreen, "Interfejs Gameplay_Kraj win/ButtonNext", frame) - 1;
            std::vector<Line> goalPopup;
            for (int win = 2; win <= WinStreak::kWins; ++win) {
                frame += WinStreak::kNextLoads + WinStreak::kGoalPopupUp;
                if (goalPopup.empty()) goalPopup = Check("goal popup in a row", frame);
                frame = Tap(goalPopup, "Interfejs Mapa_0/ButtonPlay", frame) - 1 + WinStreak::kDoorsOpen;
                PaintQuiet(frame - 1);
                road += QuietLevel::QuietSwap(frame);
                frame += WinStreak::kWinScreenUp;
                frame = Tap(winScreen, "Interfejs Gameplay_Kraj win/ButtonNext", frame) - 1;
            }
            ExpectApart(Until("rate prompt", "RateScreen", frame + 100).second, "RateScreen/rateText",
                        "RateCancel/cancel");
            break;
        }
    }
}

// The language list names Arabic in its reading order, as every Arabic text is held: the window
// puts each line into display order as it draws it.
TEST(LanguageListNames, NameArabicInReadingOrder) {
    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file(GEMFALL_ASSET_DIR "/scenes/Intro.xml"));
    const pugi::xml_node name = scene.select_node("//object[@name='_ar ime']/TextMesh").node();
    EXPECT_EQ(std::string(name.attribute("text").value()),
              RightToLeftText::Shape("\u0627\u0644\u0639\u0631\u0628\u064a\u0629"));
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryTextReadable,
                         testing::Combine(testing::ValuesIn(kLanguages), testing::ValuesIn(kScenes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) + 1) + "_" + NameOf(std::get<1>(info.param));
                         });

}  // namespace
