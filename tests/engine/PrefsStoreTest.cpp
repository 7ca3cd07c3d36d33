#include "engine/PrefsStore.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "tests/support/EngineFixture.h"

using engine::Log;
using engine::PrefsStore;
namespace fs = std::filesystem;

namespace {

// What a failed read(2) gives.
ssize_t Failed(int error) {
    errno = error;
    return -1;
}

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
    EXPECT_EQ(PrefsStore::GetInt("big"), INT_MAX) << "held at the nearer end";
    for (const char* key : {"kind", "half", "path"}) EXPECT_FALSE(PrefsStore::HasKey(key)) << key;

    EXPECT_EQ(ReadFile(file_.string() + ".bad-1"), original);
    EXPECT_EQ(ReadFile(file_), "big=int:2147483647\ncoins=int:300\ncount=float:1.5\nname=string:last line, no "
                               "newline\nsoundOn=int:1\n");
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
    for (const char* bad : {"42", "int:", "int:4.2", "int:+5", "int:5 ", "float:x", "bool:1", "string:\\q"})
        EXPECT_FALSE(PrefsStore::SetFromText("coins", bad)) << bad;
    EXPECT_EQ(PrefsStore::GetInt("coins"), 42);
    // A whole number beyond an int is held at the nearer end.
    const std::pair<const char*, int> held[] = {{"int:99999999999", INT_MAX},
                                                {"int:-99999999999", INT_MIN},
                                                {"int:2147483648", INT_MAX},
                                                {"int:-2147483649", INT_MIN},
                                                {"int:999999999999999999999999999999", INT_MAX}};
    for (const auto& [text, number] : held) {
        EXPECT_TRUE(PrefsStore::SetFromText("coins", text)) << text;
        EXPECT_EQ(PrefsStore::GetInt("coins"), number) << text;
    }
    EXPECT_TRUE(Log::Contains("Prefs: coins: a whole number beyond an int, held at 2147483647"));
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
        const char* why;                            // as the problem says it
    };
    const Case cases[] = {
        {"a file nobody may read",
         [](const fs::path& file) {
             WriteFile(file, "coins=int:4321\n");
             fs::permissions(file, fs::perms::none);
             return !std::ifstream(file).is_open();  // an administrator reads it anyway
         },
         "Permission denied"},
        {"a folder", [](const fs::path& file) { return fs::create_directory(file); }, "it is not a file"},
        {"a pipe", [](const fs::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; }, "it is not a file"},
        {"a file far too large",
         [](const fs::path& file) {
             WriteFile(file, "coins=int:4321\n");
             std::error_code error;
             fs::resize_file(file, uint64_t{64} << 30, error);
             return !error;
         },
         "it holds more than "},
        // Every read of a process's own memory at its start fails.
        {"a file every read of which fails",
         [](const fs::path& file) { return ::symlink("/proc/self/mem", file.c_str()) == 0; }, "Input/output error"},
        {"a link to nothing", [](const fs::path& file) { return ::symlink("gone/prefs.txt", file.c_str()) == 0; },
         "it is a link to "},
        {"a loop of links",
         [](const fs::path& file) {
             return ::symlink("prefs.txt", (file.string() + ".other").c_str()) == 0 &&
                    ::symlink("prefs.txt.other", file.c_str()) == 0;
         },
         "it is a link that leads round in a loop of links"},
    };
    const std::string fallback = PrefsStore::FallbackPath(file_.string());
    EXPECT_EQ(fallback, file_.string() + ".fallback");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(fallback);
        fs::remove_all(file_);
        fs::remove(file_.string() + ".other");
        if (!c.make(file_)) continue;
        const auto before = fs::symlink_status(file_);
        PrefsStore::Open(file_.string());
        EXPECT_EQ(PrefsStore::Path(), fallback);
        EXPECT_NE(PrefsStore::Problem().find(std::string("Saved progress cannot be read (") + c.why), std::string::npos)
            << PrefsStore::Problem();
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
        EXPECT_FALSE(fs::exists(folder_ / "gone")) << "a link to nothing is not made to name something";
        if (!fs::is_symlink(file_)) fs::permissions(file_, fs::perms::owner_all);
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

namespace {
// A read that fails, at the first read or part-way, leaves the file as it is and goes to the
// fallback; short and interrupted reads read it whole.
TEST_F(PrefsStoreTest, ReadsThatFailOrComeShortReachTheFallbackOrTheWholeFile) {
    const std::string text = "coins=int:4321\nLIVES=int:3\nchoosenLanguage=string:_de\n";
    struct Case {
        const char* what;
        std::function<ssize_t(int, char*, size_t, int)> read;  // the read of that number, from 0
        bool whole;
    };
    const Case cases[] = {
        {"a byte a read", [](int file, char* buffer, size_t, int) { return ::read(file, buffer, 1); }, true},
        {"interrupted every other read",
         [](int file, char* buffer, size_t size, int n) -> ssize_t {
             if (n % 2 == 0) return Failed(EINTR);
             return ::read(file, buffer, std::min<size_t>(size, 5));
         },
         true},
        {"failing at the first read", [](int, char*, size_t, int) { return Failed(EIO); }, false},
        {"failing part-way",
         [](int file, char* buffer, size_t, int n) -> ssize_t {
             if (n == 3) return Failed(EIO);
             return ::read(file, buffer, 7);
         },
         false},
    };
    const std::string fallback = PrefsStore::FallbackPath(file_.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(fallback);
        WriteFile(file_, text);
        int reads = 0;
        PrefsStore::Open(file_.string(),
                         [&](int file, char* buffer, size_t size) { return c.read(file, buffer, size, reads++); });
        if (c.whole) {
            EXPECT_EQ(PrefsStore::Path(), file_.string());
            EXPECT_EQ(PrefsStore::Problem(), "");
            EXPECT_EQ(PrefsStore::Dump(), "LIVES=int:3\nchoosenLanguage=string:_de\ncoins=int:4321\n");
        } else {
            EXPECT_EQ(PrefsStore::Path(), fallback);
            EXPECT_NE(PrefsStore::Problem().find("Saved progress cannot be read (Input/output error)"),
                      std::string::npos)
                << PrefsStore::Problem();
            EXPECT_FALSE(PrefsStore::HasKey("coins")) << "nothing of a file read in part";
            PrefsStore::SetInt("coins", 5);
            ASSERT_TRUE(PrefsStore::Save());
            EXPECT_EQ(ReadFile(fallback), "coins=int:5\n");
        }
        EXPECT_EQ(ReadFile(file_), text);
    }
}

// With neither the file nor its fallback readable, the game plays on with its settings in memory.
TEST_F(PrefsStoreTest, AFallbackThatFailsTooKeepsTheSettingsInMemory) {
    const std::string fallback = PrefsStore::FallbackPath(file_.string());
    ASSERT_EQ(::symlink("/proc/self/mem", file_.c_str()), 0);
    ASSERT_EQ(::symlink("/proc/self/mem", fallback.c_str()), 0);
    PrefsStore::Open(file_.string());
    EXPECT_EQ(PrefsStore::Path(), "");
    EXPECT_NE(PrefsStore::Problem().find("Nor can (Input/output error):\n" + fallback + "\nProgress will not be kept."),
              std::string::npos)
        << PrefsStore::Problem();
    PrefsStore::SetInt("coins", 5);
    EXPECT_TRUE(PrefsStore::Save());
    EXPECT_EQ(PrefsStore::GetInt("coins"), 5);
    EXPECT_TRUE(fs::is_symlink(file_) && fs::is_symlink(fallback));
}

// Once the file reads again, progress the fallback kept since is told, with what to do about it.
TEST_F(PrefsStoreTest, ANewerFallbackIsToldOnceTheFileReadsAgain) {
    const std::string fallback = PrefsStore::FallbackPath(file_.string());
    const auto now = fs::file_time_type::clock::now();
    const auto hourAgo = now - std::chrono::hours(1);
    struct Case {
        const char* what;
        const char* file;  // nullptr: none
        fs::file_time_type fileWritten;
        const char* kept;
        fs::file_time_type fallbackWritten;
        bool told;
    };
    const Case cases[] = {
        {"kept after the file last changed", "coins=int:5\n", hourAgo, "coins=int:900\n", now, true},
        {"and no file at all", nullptr, hourAgo, "coins=int:900\n", now, true},
        {"kept before the file last changed", "coins=int:5\n", now, "coins=int:900\n", hourAgo, false},
        {"holding what the file holds", "coins=int:5\n", hourAgo, "coins=int:5\n", now, false},
        {"holding nothing, with no file", nullptr, hourAgo, "", now, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file_);
        Log::Clear();
        if (c.file) {
            WriteFile(file_, c.file);
            fs::last_write_time(file_, c.fileWritten);
        }
        WriteFile(fallback, c.kept);
        fs::last_write_time(fallback, c.fallbackWritten);
        PrefsStore::Open(file_.string());
        EXPECT_EQ(PrefsStore::Path(), file_.string()) << "the file is read";
        EXPECT_EQ(PrefsStore::GetInt("coins"), c.file ? 5 : 0);
        const std::string told = "Newer progress was saved to\n" + fallback + "\nwhile\n" + file_.string() +
                                 "\ncould not be read.\nThe game goes on with ";
        EXPECT_EQ(PrefsStore::Problem().starts_with(told), c.told) << PrefsStore::Problem();
        EXPECT_EQ(Log::Contains("Prefs: " + told), c.told);
        if (c.told) {
            EXPECT_NE(PrefsStore::Problem().find(c.file ? "with the older file." : "with a new file."),
                      std::string::npos);
            EXPECT_NE(PrefsStore::Problem().find("copy the fallback over that file"), std::string::npos);
        }
        EXPECT_EQ(ReadFile(fallback), c.kept) << "the fallback is left as it is";
    }
}

// The way a player meets it: the file is a link to a disk that is not there, so the game keeps its
// progress in the fallback; the disk is back, with the file as it was.
TEST_F(PrefsStoreTest, ProgressKeptInTheFallbackWhileTheFileWasAwayIsTold) {
    WriteFile(folder_ / "disk.txt", "coins=int:5\n");
    fs::last_write_time(folder_ / "disk.txt", fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::rename(folder_ / "disk.txt", folder_ / "away.txt");
    fs::create_symlink("disk.txt", file_);
    PrefsStore::Open(file_.string());
    PrefsStore::SetInt("coins", 900);
    ASSERT_TRUE(PrefsStore::Save());
    fs::rename(folder_ / "away.txt", folder_ / "disk.txt");

    PrefsStore::Open(file_.string());
    EXPECT_EQ(PrefsStore::GetInt("coins"), 5);
    EXPECT_TRUE(PrefsStore::Problem().starts_with("Newer progress was saved to\n")) << PrefsStore::Problem();
    PrefsStore::SetInt("coins", 6);
    ASSERT_TRUE(PrefsStore::Save());
    PrefsStore::Open(file_.string());
    EXPECT_EQ(PrefsStore::Problem(), "") << "told until the file is saved again";
}

// A file that is a link stays one: saves replace the file it names, wherever that is, and a link
// that names nothing, or leads round in a loop, fails the save with a clear reason.
TEST_F(PrefsStoreTest, SavesGoThroughALinkToTheFileItNames) {
    struct Case {
        const char* what;
        fs::path link;  // to folder_/"data"/"real.txt"
    };
    fs::create_directories(folder_ / "data" / "deeper");
    const Case cases[] = {
        {"a relative link", "data/real.txt"},
        {"an absolute link", folder_ / "data" / "real.txt"},
        {"a link to a link", "data/deeper/middle"},
    };
    fs::create_symlink("../real.txt", folder_ / "data" / "deeper" / "middle");
    const fs::path real = folder_ / "data" / "real.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file_);
        fs::create_symlink(c.link, file_);
        WriteFile(real, "coins=int:5\n");
        PrefsStore::Open(file_.string());
        EXPECT_EQ(PrefsStore::GetInt("coins"), 5);
        PrefsStore::SetInt("coins", 6);
        ASSERT_TRUE(PrefsStore::Save());
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fs::read_symlink(file_), c.link);
        EXPECT_EQ(ReadFile(real), "coins=int:6\n");
        EXPECT_FALSE(fs::exists(file_.string() + ".tmp") || fs::exists(real.string() + ".tmp"));
        EXPECT_EQ(PrefsStore::Problem(), "");
    }

    struct Broken {
        const char* what;
        std::function<void()> make;
        std::string why;
    };
    const Broken broken[] = {
        {"the file it names is gone", [&] { fs::remove(real); },
         "(it is a link to " + (folder_ / "data/real.txt").string() + ", which does not exist):\n"},
        {"a loop",
         [&] {
             fs::remove(real);
             fs::create_symlink("deeper/middle", real);
         },
         "(it is a link that leads round in a loop of links):\n"},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        fs::remove(file_);
        fs::create_symlink("data/real.txt", file_);
        fs::remove(real);
        WriteFile(real, "coins=int:5\n");
        PrefsStore::Open(file_.string());
        PrefsStore::SetInt("coins", 7);
        b.make();
        EXPECT_FALSE(PrefsStore::Save());
        EXPECT_NE(PrefsStore::Problem().find("Progress will not be kept: this file cannot be written " + b.why +
                                             file_.string()),
                  std::string::npos)
            << PrefsStore::Problem();
        EXPECT_EQ(PrefsStore::GetInt("coins"), 7) << "kept in memory";
        EXPECT_TRUE(fs::is_symlink(file_));
    }
}
}  // namespace
