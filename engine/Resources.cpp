/*
 * Finds asset files in an ordered list of folders and reads texts from them, leaving a stamp that
 * later tells whether a new read would give the same text. FindFirst searches for both LoadText
 * and FindFile. LoadText stamps the file's state, the names tried before it and the version of the
 * folder settings; StillCurrent compares these with the disk through stat alone, without opening
 * the file. While a FolderLook lives, such checks share one stat per folder.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>

namespace engine {

namespace {
namespace fs = std::filesystem;

std::string& Shipped() {
    // Worked out once, on first use. If the program's folder cannot be found, this is the relative
    // path "assets".
    static std::string folder = (fs::path(Resources::ProgramFolder()) / "assets").string();
    return folder;
}

std::vector<std::string>& Folders() {
    // Copies the shipped folder on first use; a later SetShippedFolder does not change this list.
    static std::vector<std::string> folders{Resources::ShippedFolder()};
    return folders;
}

// Counts changes of the search paths or the shipped folder.
uint64_t& FoldersVersion() {
    static uint64_t version = 1;
    return version;
}

// A file changed this recently may change again within the file system's time resolution.
constexpr int64_t kSettleNs = 2'000'000'000;

// What stat tells of a regular file, or of a folder when `folder`.
std::optional<Resources::TextStamp::FileState> StateOf(const std::string& file, bool folder = false) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)))
        return std::nullopt;
    constexpr int64_t kNs = 1'000'000'000;
    // Device and inode tell apart a file replaced by another of the same size and write time.
    return Resources::TextStamp::FileState{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                                           static_cast<uint64_t>(status.st_size),
                                           status.st_mtim.tv_sec * kNs + status.st_mtim.tv_nsec,
                                           status.st_ctim.tv_sec * kNs + status.st_ctim.tv_nsec};
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Settled(const Resources::TextStamp::FileState& state, int64_t now) {
    // The later of the two times counts, since setting a file's write time back still moves its
    // change time. A file last changed at 10 s is settled only once the clock is past 12 s.
    return std::max(state.writtenNs, state.changedNs) + kSettleNs < now;
}

// Folder states read while a FolderLook lives.
int folderLooks = 0;
std::unordered_map<std::string, std::optional<Resources::TextStamp::FileState>>& LookedFolders() {
    static std::unordered_map<std::string, std::optional<Resources::TextStamp::FileState>> looked;
    return looked;
}

std::optional<Resources::TextStamp::FileState> FolderStateOf(const std::string& folder) {
    // Outside a FolderLook each call asks the disk. Within one, the first answer is kept, a
    // missing folder included, so changes made meanwhile go unnoticed until the look ends.
    if (folderLooks == 0) return StateOf(folder, true);
    auto& looked = LookedFolders();
    if (auto it = looked.find(folder); it != looked.end()) return it->second;
    return looked.emplace(folder, StateOf(folder, true)).first->second;
}

bool Absent(const std::string& name) {
    struct stat status {};
    // lstat sees a dangling link as present: its target could appear without the folder changing.
    // Errors other than ENOENT also count as not absent, which keeps the name on the list checked
    // one by one.
    return ::lstat(name.c_str(), &status) != 0 && errno == ENOENT;
}

// Splits the names searched before the file into settled folders that hold none of them and the
// names still to be looked at one by one.
void SortPassed(std::vector<std::string> passed, int64_t now, Resources::TextStamp& stamp) {
    std::map<std::string, std::vector<std::string>> byFolder;
    for (std::string& name : passed) byFolder[fs::path(name).parent_path().string()].push_back(std::move(name));
    for (auto& [folder, names] : byFolder) {
        // The folder's state is read before its names are looked at, so a file that appears in
        // between is either seen by Absent or shows later as a changed folder.
        const auto state = StateOf(folder, true);
        if (state && Settled(*state, now) && std::all_of(names.begin(), names.end(), Absent)) {
            stamp.quietFolders.push_back({folder, *state});
        } else {
            for (std::string& name : names) stamp.passed.push_back(std::move(name));
        }
    }
}

bool StaysInside(std::string_view path) {
    // A NUL would cut the name short in system calls, so the file opened would not be the one
    // checked.
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    if (path.front() == '/' || path.front() == '\\' || fs::path(path).has_root_name()) return false;
    for (size_t from = 0; from <= path.size();) {
        size_t end = path.find_first_of("/\\", from);
        if (end == std::string_view::npos) end = path.size();
        // Only a whole piece equal to ".." is refused: "art/../x" fails, while "a..b" passes.
        if (path.substr(from, end - from) == "..") return false;
        from = end + 1;
    }
    return true;
}

// The first of the names that is a file, searching folder by folder; `passed` gets the names tried before it.
std::optional<fs::path> FindFirst(std::string_view path, std::initializer_list<std::string_view> endings,
                                  std::vector<std::string>* passed = nullptr) {
    if (!StaysInside(path)) {
        Log::Write("Resources: refused \"", path, "\": it leaves the asset folders");
        return std::nullopt;
    }
    std::error_code error;
    // Folders are the outer loop, so any ending found in an earlier folder wins over every ending
    // in a later one.
    for (const auto& folder : Folders()) {
        for (const std::string_view ending : endings) {
            fs::path candidate = fs::path(folder) / std::string(path);
            candidate += std::string(ending);
            if (fs::is_regular_file(candidate, error)) return candidate;
            if (passed) passed->push_back(candidate.string());
        }
    }
    return std::nullopt;
}
}  // namespace

void Resources::SetSearchPaths(std::vector<std::string> folders) {
    // Setting the same folders again leaves the version alone, so stamps already taken stay
    // usable.
    if (folders == Folders()) return;
    Folders() = std::move(folders);
    ++FoldersVersion();
}

const std::vector<std::string>& Resources::SearchPaths() { return Folders(); }

std::string Resources::ShippedFolder() { return Shipped(); }

void Resources::SetShippedFolder(std::string folder) {
    if (folder == Shipped()) return;
    Shipped() = std::move(folder);
    ++FoldersVersion();
}

std::string Resources::ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    TextStamp unused;
    return LoadText(path, unused);
}

std::optional<std::string> Resources::LoadText(std::string_view path, TextStamp& stamp) {
    // Cleared first, so that every early return leaves an empty stamp, which StillCurrent refuses.
    stamp = {};
    std::vector<std::string> passed;
    const auto file = FindFirst(path, {".txt", ".xml", ""}, &passed);
    if (!file) return std::nullopt;
    // Taken before the read, so a write that comes during or after it shows up as a different
    // state later.
    const auto state = StateOf(file->string());
    if (state && state->size > kLargestText) {
        Log::Write("Resources: ", file->string(), " holds ", state->size, " bytes, more than the ", kLargestText,
                   " a text may; it is not read");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::string text;
    if (in.is_open() && in.seekg(0, std::ios::end)) {
        // One byte past the cap tells a file that grew since it was looked at.
        const std::streamoff size =
            std::clamp<std::streamoff>(in.tellg(), 0, static_cast<std::streamoff>(kLargestText) + 1);
        text.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cuts the text to what was really read, in case the file shrank after its size was taken.
        text.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    if (!in.is_open() || in.bad() || text.size() > kLargestText) {
        Log::Write("Resources: cannot read ", file->string());
        return std::nullopt;
    }
    // A differing size means the file changed around the read: the text is still returned, but
    // without a stamp.
    if (state && state->size == text.size()) {
        const int64_t now = NowNs();
        stamp.file = file->string();
        SortPassed(std::move(passed), now, stamp);
        stamp.state = *state;
        // A text written within the last two seconds gets an unsettled stamp, so it is read again
        // next time rather than reused.
        stamp.settled = Settled(*state, now);
        stamp.folders = FoldersVersion();
    }
    return text;
}

bool Resources::StillCurrent(const TextStamp& stamp) {
    // These tests need no disk access, so they come first.
    if (stamp.file.empty() || !stamp.settled || stamp.folders != FoldersVersion()) return false;
    const auto state = StateOf(stamp.file);
    if (!state || *state != stamp.state) return false;
    // A file that appeared where the search looks first would be read instead.
    for (const TextStamp::QuietFolder& folder : stamp.quietFolders)
        if (FolderStateOf(folder.path) != folder.state) return false;
    return std::none_of(stamp.passed.begin(), stamp.passed.end(),
                        [](const std::string& name) { return StateOf(name).has_value(); });
}

Resources::FolderLook::FolderLook() { ++folderLooks; }

Resources::FolderLook::~FolderLook() {
    // Looks may nest; the kept folder states go when the last one ends, and the next look starts
    // from the disk.
    if (--folderLooks == 0) LookedFolders().clear();
}

std::shared_ptr<const Resources::TextRequest> Resources::LoadTextAsync(std::string_view path) {
    // The whole read happens inside this call, before the request is returned.
    return std::make_shared<const TextRequest>(LoadText(path));
}

std::optional<std::string> Resources::FindFile(std::string_view relativePath) {
    // The one empty ending means the name must match as given; no ".txt" or ".xml" is tried.
    const auto file = FindFirst(relativePath, {""});
    if (!file) return std::nullopt;
    return file->string();
}

}  // namespace engine
