// Writes the shipped level tables from the design list and reads each back: a table the game's
// reader has anything to say about is not written.
//   gemfall_levelgen [folder]    (default: the assets' Tables folder)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/Log.h"
#include "level/LevelTable.h"
#include "tools/levelgen/LevelComposer.h"
#include "tools/levelgen/LevelTableWriter.h"

namespace {

// Any line in the log counts against the table just read. The log is emptied afterwards, so that
// one table's complaints are not charged to the next.
bool ReadsClean(const std::string& name) {
    const auto& lines = engine::Log::Lines();
    for (const auto& line : lines) std::cerr << name << ": " << line << '\n';
    const bool clean = lines.empty();
    engine::Log::Clear();
    return clean;
}

bool Save(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the bare line feeds on platforms that would turn them into pairs.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(GEMFALL_ASSET_DIR) / "Tables";
    std::filesystem::create_directories(folder);
    engine::Log::SetEcho(false);
    // Lines logged before the first table would otherwise count against it.
    engine::Log::Clear();
    int written = 0, failed = 0;
    for (int world = 1; world <= LevelDesign::kWorlds; ++world) {
        for (int level = 1; level <= LevelDesign::kLevelsPerWorld; ++level) {
            // Numbers run on across worlds: world 3 level 4 is 4 + 20 * 2 = 44.
            const int number = level + LevelDesign::kLevelsPerWorld * (world - 1);
            const LevelTable table = LevelComposer(world, level).Compose();
            const std::string name = "TableLevel" + std::to_string(number);
            const std::string text = LevelTableWriter::Write(table);
            LevelTable check = ReadLevelTable(text, name);
            bool clean = ReadsClean(name);
            std::string companion;
            if (!table.tutorialColours.empty()) {
                companion = LevelTableWriter::WriteCompanion(table);
                ReadTutorialColours(check, companion, "TutorijalTableLevel" + std::to_string(number));
                // ReadsClean stands first so that it runs even when the table has already failed;
                // otherwise the companion's lines would stay in the log for the next level.
                clean = ReadsClean(name) && clean;
            }
            // Saving starts only when both texts read back without a complaint, and the companion
            // is tried only after its table is saved.
            if (!clean || !Save(folder / (name + ".txt"), text) ||
                (!companion.empty() &&
                 !Save(folder / ("TutorijalTableLevel" + std::to_string(number) + ".txt"), companion))) {
                ++failed;
                continue;
            }
            // This counts files, two for a level with a companion, while the failures count
            // levels.
            written += companion.empty() ? 1 : 2;
        }
    }
    std::cout << written << " tables written to " << folder.string() << '\n';
    if (failed) std::cerr << failed << " tables not written\n";
    return failed ? 1 : 0;
}
