#include "engine/PrefsStore.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/support/EngineFixture.h"

using engine::Log;
using engine::PrefsStore;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

class PrefsStoreTest : public EngineFixture {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("gemfall-prefs-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "prefs.txt";
        PrefsStore::Open(file_.string());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        fs::remove_all(folder_);
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(PrefsStoreTest, EveryTypeComesBackAfterSaveAndOpen) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    const float floats[] = {1.5f, 0.1f, -3.25e-7f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, -0.0f, 16777217.0f};
    const std::string strings[] = {"",          "plain text", "a\\b",    "two\nlines", "literal \\n", "ends with \\",
                                   "key=value", "cr\r\nlf",   "čćžšđ ☃", "\\\\n"};
    for (size_t i = 0; i < std::size(ints); ++i) PrefsStore::SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) PrefsStore::SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i) PrefsStore::SetString("string" + std::to_string(i), strings[i]);
    PrefsStore::SetString("odd=key\\with\nall", "v");
    ASSERT_TRUE(PrefsStore::Save());

    PrefsStore::Open(file_.string());
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PrefsStore::GetInt("int" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float read = PrefsStore::GetFloat("float" + std::to_string(i), 7);
        EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i]))
            << floats[i] << " read back as " << read;
    }
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(PrefsStore::GetString("string" + std::to_string(i), "x"), strings[i]);
    EXPECT_EQ(PrefsStore::GetString("odd=key\\with\nall"), "v");
    EXPECT_FALSE(Log::Contains("Prefs:")) << "a clean file reads without complaint";
}

TEST_F(PrefsStoreTest, FileIsTheDumpSortedWithEscapes) {
    PrefsStore::SetString("zeta", "a\\b\nc");
    PrefsStore::SetInt("coins", 300);
    PrefsStore::SetFloat("count", 1.5f);
    PrefsStore::SetString("a=b", "x=y");
    const std::string expected = "a\\=b=string:x=y\ncoins=int:300\ncount=float:1.5\nzeta=string:a\\\\b\\nc\n";
    EXPECT_EQ(PrefsStore::Dump(), expected);
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_EQ(ReadFile(file_), expected);
}

TEST_F(PrefsStoreTest, WritesStayInMemoryUntilSave) {
    PrefsStore::SetInt("coins", 300);
    ASSERT_TRUE(PrefsStore::Save());
    PrefsStore::SetInt("coins", 5);
    PrefsStore::SetInt("LIVES", 4);
    EXPECT_EQ(ReadFile(file_), "coins=int:300\n");

    PrefsStore::Open(file_.string());
    EXPECT_EQ(PrefsStore::GetInt("coins"), 300);
    EXPECT_FALSE(PrefsStore::HasKey("LIVES"));
}

TEST_F(PrefsStoreTest, GettersOfAnotherTypeGiveTheDefault) {
    PrefsStore::SetInt("i", 3);
    PrefsStore::SetFloat("f", 2.5f);
    PrefsStore::SetString("s", "7");
    EXPECT_EQ(PrefsStore::GetInt("f", -1), -1);
    EXPECT_EQ(PrefsStore::GetInt("s", -1), -1);
    EXPECT_EQ(PrefsStore::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PrefsStore::GetString("i", "none"), "none");
    EXPECT_EQ(PrefsStore::GetInt("missing"), 0);
    EXPECT_EQ(PrefsStore::GetString("missing"), "");
    EXPECT_TRUE(PrefsStore::HasKey("i") && PrefsStore::HasKey("f") && PrefsStore::HasKey("s"));

    PrefsStore::SetString("i", "now text");
    EXPECT_EQ(PrefsStore::GetInt("i", -1), -1);
    EXPECT_EQ(PrefsStore::GetString("i"), "now text");
}

TEST_F(PrefsStoreTest, DeletesReachTheFileAtSave) {
    PrefsStore::SetInt("a", 1);
    PrefsStore::SetInt("b", 2);
    ASSERT_TRUE(PrefsStore::Save());
    PrefsStore::DeleteKey("a");
    PrefsStore::DeleteKey("never there");
    EXPECT_FALSE(PrefsStore::HasKey("a"));
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_EQ(ReadFile(file_), "b=int:2\n");
    PrefsStore::DeleteAll();
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_EQ(ReadFile(file_), "");
}

TEST_F(PrefsStoreTest, TornTemporaryFileNeverReplacesTheGoodOne) {
    PrefsStore::SetInt("coins", 300);
    PrefsStore::SetString("choosenLanguage", "_en");
    ASSERT_TRUE(PrefsStore::Save());
    const fs::path temporary = file_.string() + ".tmp";
    // What a save killed halfway leaves: the start of a newer file.
    WriteFile(temporary, "coins=int:999\nchoosenLang");

    PrefsStore::Open(file_.string());
    EXPECT_EQ(PrefsStore::GetInt("coins"), 300);
    EXPECT_EQ(PrefsStore::GetString("choosenLanguage"), "_en");
    EXPECT_FALSE(Log::Contains("Prefs:"));
    EXPECT_FALSE(fs::exists(file_.string() + ".bad-1"));

    PrefsStore::SetInt("coins", 310);
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(ReadFile(file_), "choosenLanguage=string:_en\ncoins=int:310\n");
}

TEST_F(PrefsStoreTest, TemporaryFileAloneIsNotTakenForSettings) {
    WriteFile(file_.string() + ".tmp", "coins=int:999\n");
    PrefsStore::Open(file_.string());
    EXPECT_FALSE(PrefsStore::HasKey("coins"));
}

TEST_F(PrefsStoreTest, MalformedFileIsRewrittenWithWhatReadsAndKeptAside) {
    const std::string original = "coins=int:300\n"
                                 "garbage without equals\n"
                                 "big=int:99999999999\n"
                                 "soundOn=int:1\r\n"
                                 "\n"
                                 "kind=double:2\n"
                                 "half=int:12abc\n"
                                 "path=string:C:\\games\n"
                                 "count=float:1.5\n"
                                 "name=string:last line, no newline";
    WriteFile(file_, original);
    PrefsStore::Open(file_.string());

    EXPECT_EQ(PrefsStore::GetInt("coins"), 300);
    EXPECT_EQ(PrefsStore::GetInt("soundOn"), 1);
    EXPECT_EQ(PrefsStore::GetFloat("count"), 1.5f);
    EXPECT_EQ(PrefsStore::GetString("name"), "last line, no newline");
    for (const char* key : {"big", "kind", "half", "path"}) EXPECT_FALSE(PrefsStore::HasKey(key)) << key;

    EXPECT_EQ(ReadFile(file_.string() + ".bad-1"), original);
    EXPECT_EQ(ReadFile(file_), "coins=int:300\ncount=float:1.5\nname=string:last line, no newline\nsoundOn=int:1\n");
    for (const int line : {2, 3, 6, 7, 8})
        EXPECT_TRUE(Log::Contains(file_.string() + " line " + std::to_string(line) + ":")) << "line " << line;
    for (const int line : {1, 4, 5, 9, 10})
        EXPECT_FALSE(Log::Contains(file_.string() + " line " + std::to_string(line) + ":")) << "line " << line;
    EXPECT_TRUE(Log::Contains("the unreadable original is kept as " + file_.string() + ".bad-1"));

    WriteFile(file_, "again broken\n");
    PrefsStore::Open(file_.string());
    EXPECT_EQ(ReadFile(file_.string() + ".bad-2"), "again broken\n");
    EXPECT_EQ(ReadFile(file_.string() + ".bad-1"), original);
}

TEST_F(PrefsStoreTest, SetFromTextReadsTheFilesValueForm) {
    EXPECT_TRUE(PrefsStore::SetFromText("coins", "int:42"));
    EXPECT_TRUE(PrefsStore::SetFromText("count", "float:0.5"));
    EXPECT_TRUE(PrefsStore::SetFromText("note", "string:a\\nb"));
    EXPECT_EQ(PrefsStore::GetInt("coins"), 42);
    EXPECT_EQ(PrefsStore::GetFloat("count"), 0.5f);
    EXPECT_EQ(PrefsStore::GetString("note"), "a\nb");
    for (const char* bad : {"42", "int:", "int:4.2", "float:x", "bool:1", "string:\\q"})
        EXPECT_FALSE(PrefsStore::SetFromText("coins", bad)) << bad;
    EXPECT_EQ(PrefsStore::GetInt("coins"), 42);
}

TEST_F(PrefsStoreTest, FailedSaveKeepsTheSettingsAndSaysSo) {
    WriteFile(folder_ / "not a folder", "");
    PrefsStore::Open((folder_ / "not a folder" / "prefs.txt").string());
    PrefsStore::SetInt("coins", 300);
    EXPECT_FALSE(PrefsStore::Save());
    EXPECT_TRUE(Log::Contains("Prefs: could not save"));
    EXPECT_EQ(PrefsStore::GetInt("coins"), 300);
}

TEST_F(PrefsStoreTest, SaveCreatesTheFolderAndDefaultPathUsesTheGivenFolder) {
    PrefsStore::SetDefaultFolder((folder_ / "user data").string());
    const std::string path = PrefsStore::DefaultPath();
    EXPECT_EQ(path, (folder_ / "user data" / "prefs.txt").string());
    PrefsStore::Open(path);
    PrefsStore::SetInt("coins", 1);
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_EQ(ReadFile(path), "coins=int:1\n");
}

}  // namespace

namespace {
// An existing file that cannot be read is never written over: the settings go to its fallback,
// which the next run reads again, and the player is told why.
TEST_F(PrefsStoreTest, AnUnreadableFileIsLeftAsItIsAndTheFallbackKeepsTheSettings) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;  // false where this machine cannot make it
    };
    const Case cases[] = {
        {"a file nobody may read",
         [](const fs::path& file) {
             WriteFile(file, "coins=int:4321\n");
             fs::permissions(file, fs::perms::none);
             return !std::ifstream(file).is_open();  // an administrator reads it anyway
         }},
        {"a folder", [](const fs::path& file) { return fs::create_directory(file); }},
        {"a pipe", [](const fs::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; }},
        {"a file far too large",
         [](const fs::path& file) {
             WriteFile(file, "coins=int:4321\n");
             std::error_code error;
             fs::resize_file(file, uint64_t{64} << 30, error);
             return !error;
         }},
    };
    const std::string fallback = PrefsStore::FallbackPath(file_.string());
    EXPECT_EQ(fallback, file_.string() + ".fallback");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(fallback);
        fs::remove_all(file_);
        if (!c.make(file_)) continue;
        const auto before = fs::symlink_status(file_);
        PrefsStore::Open(file_.string());
        EXPECT_EQ(PrefsStore::Path(), fallback);
        EXPECT_NE(PrefsStore::Problem().find("Saved progress cannot be read ("), std::string::npos);
        EXPECT_NE(PrefsStore::Problem().find("):\n" + file_.string() + "\n"), std::string::npos);
        EXPECT_NE(PrefsStore::Problem().find("saves to\n" + fallback + "\n"), std::string::npos);
        PrefsStore::SetInt("coins", 77);
        ASSERT_TRUE(PrefsStore::Save());
        EXPECT_EQ(fs::symlink_status(file_).type(), before.type());
        EXPECT_EQ(ReadFile(fallback), "coins=int:77\n");
        const uint64_t version = PrefsStore::ProblemVersion();
        PrefsStore::Open(file_.string());
        EXPECT_EQ(PrefsStore::GetInt("coins"), 77) << "the fallback is read again";
        EXPECT_EQ(PrefsStore::ProblemVersion(), version) << "the same problem is no new one";
        fs::permissions(file_, fs::perms::owner_all);
    }
    EXPECT_TRUE(Log::Contains("Prefs: Saved progress cannot be read ("));
}

// A save that cannot be written keeps the settings in memory and says so, until one succeeds.
TEST_F(PrefsStoreTest, ASettingsFileThatCannotBeWrittenIsAProblemUntilASaveSucceeds) {
    WriteFile(folder_ / "blocker", "");
    PrefsStore::Open((folder_ / "blocker" / "prefs.txt").string());
    PrefsStore::SetInt("coins", 1);
    EXPECT_FALSE(PrefsStore::Save());
    EXPECT_NE(PrefsStore::Problem().find("Progress will not be kept: "), std::string::npos);
    const uint64_t version = PrefsStore::ProblemVersion();
    fs::remove(folder_ / "blocker");
    EXPECT_TRUE(PrefsStore::Save());
    EXPECT_EQ(PrefsStore::Problem(), "");
    EXPECT_NE(PrefsStore::ProblemVersion(), version);
    PrefsStore::SetDefaultFolder("");
    EXPECT_EQ(PrefsStore::DefaultPath(), "") << "never the working folder";
}
}  // namespace
