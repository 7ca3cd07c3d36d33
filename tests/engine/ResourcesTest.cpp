/*
 * Checks how text assets are found and read, using a small tree of folders built on disk for each
 * fixture test. An overlay folder is searched before a shipped one, and a file lies outside both
 * to show that paths cannot climb out. Later tests cover stamps, which tell whether a text loaded
 * earlier would still be read the same, and the size limit. Search paths are shared static state,
 * so tests set the ones they need before loading.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/EngineFixture.h"

using engine::Log;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public EngineFixture {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so test processes running side by side
        // do not delete each other's files.
        root_ = fs::temp_directory_path() / ("gemfall-resources-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        Put("overlay/Tables/TableLevel1.txt", "overlay level 1");
        Put("shipped/Tables/TableLevel1.txt", "shipped level 1");
        Put("shipped/Tables/TableLevel2.txt", "shipped level 2");
        Put("overlay/xmls/Language_en.xml", "overlay english");
        Put("shipped/xmls/Language_en.txt", "shipped english");
        Put("shipped/both.txt", "as text");
        Put("shipped/both.xml", "as xml");
        Put("shipped/scenes/Intro.xml", "<scene/>");
        Put("shipped/plain", "no ending");
        // Lies beside the two search folders, so "../secret" from either one would reach it if
        // such paths were followed.
        Put("secret.txt", "outside the assets");
        // A folder with a file's name: it exists under the ending that is searched, but must not
        // count as a text.
        fs::create_directories(root_ / "shipped/Tables/Folder.txt");
        Resources::SetSearchPaths({(root_ / "overlay").string(), (root_ / "shipped").string()});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fs::remove_all(root_);
    }
    // Replaces the file if it exists. The stream is a temporary, so the file is written and closed
    // when the call returns.
    void Put(const fs::path& relative, std::string_view text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    fs::path root_;
};

TEST_F(ResourcesTest, FirstFolderThatHasTheFileWins) {
    // Folder order counts before the ending: the overlay's .xml beats the shipped .txt. Within one
    // folder .txt beats .xml, as "both" shows.
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"Tables/TableLevel1", "overlay level 1"},
        {"Tables/TableLevel2", "shipped level 2"},
        {"xmls/Language_en", "overlay english"},  // the overlay's .xml over the shipped .txt
        {"both", "as text"},
        {"scenes/Intro", "<scene/>"},
        {"scenes/Intro.xml", "<scene/>"},
        {"plain", "no ending"},
    };
    for (const auto& c : cases) EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
}

TEST_F(ResourcesTest, MissingFileIsAnEmptyResult) {
    // "Tables/Folder" meets the folder named Folder.txt and "Tables" a plain folder; neither is a
    // file to read.
    for (const char* path : {"Tables/TableLevel999", "nowhere/at/all", "Tables/Folder", "Tables"})
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
    Resources::SetSearchPaths({(root_ / "no such folder").string()});
    EXPECT_FALSE(Resources::LoadText("Tables/TableLevel1").has_value());
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetFoldersAreRefused) {
    const std::string absolute = (root_ / "secret").string();
    for (const std::string& path : {std::string("../secret"), std::string("Tables/../../secret"),
                                    std::string("..\\secret"), std::string(".."), absolute, std::string("")}) {
        // Cleared on each pass, so the refusal found below belongs to this path and not to an
        // earlier one.
        Log::Clear();
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_FALSE(Resources::FindFile(path + ".txt").has_value()) << path;
        EXPECT_TRUE(Log::Contains("Resources: refused")) << path;
    }
    EXPECT_EQ(Resources::LoadText("./Tables/TableLevel2"), "shipped level 2");
    // No such file exists, so the result is empty either way; the missing log entry is what tells
    // this from a refusal.
    EXPECT_EQ(Resources::LoadText("Tables/..hidden"), std::nullopt);
    EXPECT_FALSE(Log::Contains("\"Tables/..hidden\"")) << "a name that only starts with dots stays inside";
}

TEST_F(ResourcesTest, FindFileGivesTheFullPathOfTheWinningCopy) {
    EXPECT_EQ(Resources::FindFile("Tables/TableLevel1.txt"), (root_ / "overlay/Tables/TableLevel1.txt").string());
    EXPECT_EQ(Resources::FindFile("Tables/TableLevel2.txt"), (root_ / "shipped/Tables/TableLevel2.txt").string());
    EXPECT_FALSE(Resources::FindFile("Tables/TableLevel2").has_value()) << "FindFile adds no ending";
}

TEST_F(ResourcesTest, AsyncLoadIsDoneWhenPolled) {
    const auto found = Resources::LoadTextAsync("Tables/TableLevel2");
    const auto missing = Resources::LoadTextAsync("Tables/TableLevel999");
    ASSERT_TRUE(found->isDone());
    EXPECT_EQ(found->text(), "shipped level 2");
    // A missing file also counts as done, so a caller that polls does not wait forever; only the
    // text is empty.
    ASSERT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->text().has_value());
}

TEST_F(ResourcesTest, StampTellsWhetherLoadingAgainWouldReadTheSameText) {
    Resources::TextStamp fresh;
    ASSERT_EQ(Resources::LoadText("Tables/TableLevel1", fresh), "overlay level 1");
    EXPECT_EQ(fresh.file, (root_ / "overlay/Tables/TableLevel1.txt").string());
    EXPECT_FALSE(Resources::StillCurrent(fresh)) << "a file written just now may be written again unseen";
    Resources::TextStamp missing;
    EXPECT_FALSE(Resources::LoadText("Tables/TableLevel999", missing).has_value());
    EXPECT_FALSE(Resources::StillCurrent(missing));

    // The shipped assets were written long before this test.
    Resources::SetSearchPaths({Resources::ShippedFolder()});
    Resources::TextStamp shipped;
    ASSERT_TRUE(Resources::LoadText("sprites", shipped).has_value());
    EXPECT_TRUE(Resources::StillCurrent(shipped));
    Resources::SetSearchPaths({Resources::ShippedFolder()});
    EXPECT_TRUE(Resources::StillCurrent(shipped)) << "the same search paths again";
    Resources::SetSearchPaths({(root_ / "overlay").string(), Resources::ShippedFolder()});
    EXPECT_FALSE(Resources::StillCurrent(shipped)) << "an overlay may hide the file";
    // Going back to the first paths does not revive the stamp, although the same file would be
    // found again.
    Resources::SetSearchPaths({Resources::ShippedFolder()});
    EXPECT_FALSE(Resources::StillCurrent(shipped)) << "the paths changed in between";
}

TEST_F(ResourcesTest, ANameAppearingBeforeTheFileMakesTheStampStaleOnceTheLookEnds) {
    // Settled files in a settled folder, searched by two names before the file's.
    Put("settled/clips/Fall.xml", "<clip/>");
    Put("settled/clips/Rise.xml", "<clip/>");
    ::usleep(2'100'000);
    // The wait before this lets the files and their folder grow old enough to be vouched for;
    // stamps of files written just now are not current, as the test above shows.
    Resources::SetSearchPaths({(root_ / "settled").string()});
    Resources::TextStamp fall;
    Resources::TextStamp rise;
    ASSERT_TRUE(Resources::LoadText("clips/Fall", fall).has_value());
    ASSERT_TRUE(Resources::LoadText("clips/Rise", rise).has_value());
    ASSERT_TRUE(Resources::StillCurrent(fall));
    {
        const Resources::FolderLook look;
        // This check reads the folder within the look, so the file added next goes unnoticed until
        // the look ends with its block.
        EXPECT_TRUE(Resources::StillCurrent(fall));
        Put("settled/clips/Fall.txt", "read first");
        EXPECT_TRUE(Resources::StillCurrent(rise)) << "within a look the folder is as it was when first read";
    }
    EXPECT_FALSE(Resources::StillCurrent(fall)) << "clips/Fall.txt would be read now";
    // Rise.xml itself is untouched; a change anywhere in its folder is enough to make the stamp
    // stale.
    EXPECT_FALSE(Resources::StillCurrent(rise)) << "the folder changed: its names are not vouched for";
    Resources::TextStamp again;
    // The new .txt is tried before the .xml, so the same name now gives another text.
    EXPECT_EQ(Resources::LoadText("clips/Fall", again), "read first");
}

TEST(Resources, ShippedAssetsAreSearchedByDefault) {
    EXPECT_EQ(Resources::SearchPaths(), std::vector<std::string>{Resources::ShippedFolder()});
    EXPECT_TRUE(fs::is_directory(Resources::ShippedFolder()));
}

}  // namespace

// A text asset past the cap is not read at all, so no file can make a load take all the memory.
TEST_F(ResourcesTest, ATextLargerThanTheCapIsNotRead) {
    // The cap itself must still be read, one byte more must not, and 64 GiB would exhaust memory
    // on many machines if it were.
    for (const uint64_t size : {Resources::kLargestText, Resources::kLargestText + 1, uint64_t{64} << 30}) {
        // Writing it empty first means that growing it fills the file with zero bytes only.
        Put("shipped/Tables/TableLevel9.txt", "");
        std::error_code error;
        fs::resize_file(root_ / "shipped/Tables/TableLevel9.txt", size, error);  // sparse: takes no room
        if (error) GTEST_SKIP() << "no sparse file of " << size << " bytes here";
        const std::optional<std::string> text = Resources::LoadText("Tables/TableLevel9");
        EXPECT_EQ(text.has_value(), size <= Resources::kLargestText) << size;
        // A file at the cap must come back whole, not cut short.
        EXPECT_EQ(text.value_or("").size(), size <= Resources::kLargestText ? size : 0) << size;
    }
    EXPECT_TRUE(engine::Log::Contains("bytes, more than the 16777216 a text may; it is not read"));
}
