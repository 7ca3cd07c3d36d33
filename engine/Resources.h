#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Text files under the asset folders. Paths are relative ("Tables/TableLevel12"); one that is absolute or
// has a ".." part is refused with a log line, since names can come from data files.
class Resources {
public:
    // A load polled frame by frame.
    class TextRequest {
    public:
        explicit TextRequest(std::optional<std::string> text) : text_(std::move(text)) {}
        bool isDone() const { return true; }
        // Empty when the file is missing.
        const std::optional<std::string>& text() const { return text_; }

    private:
        std::optional<std::string> text_;
    };

    // Where a loaded text came from, so that what was parsed from it can be kept until the file changes.
    struct TextStamp {
        // What the file system tells of a file: a rewrite or replacement changes one of them.
        struct FileState {
            uint64_t device = 0, inode = 0, size = 0;
            int64_t writtenNs = 0, changedNs = 0;
            bool operator==(const FileState&) const = default;
        };
        // A folder that held none of the names searched in it: one that appears there changes its times.
        struct QuietFolder {
            std::string path;
            FileState state;
        };
        std::string file;                       // empty: nothing was read
        std::vector<std::string> passed;        // the names searched before it, none of them a file
        std::vector<QuietFolder> quietFolders;  // settled folders of names searched before it, not in passed
        FileState state;
        bool settled = false;  // changed well before it was read: a rewrite would change the times
        uint64_t folders = 0;  // the search paths it was found under
    };

    // Folders searched in order, the first that has the file wins: an overlay, then the shipped assets.
    static void SetSearchPaths(std::vector<std::string> folders);
    static const std::vector<std::string>& SearchPaths();
    // The assets folder the game ships with; the only search path until SetSearchPaths. Unless set,
    // "assets" in the running program's folder (the build tree links it there).
    static std::string ShippedFolder();
    static void SetShippedFolder(std::string folder);
    // The folder that holds the running program; empty when the system cannot say.
    static std::string ProgramFolder();

    // Text assets are kilobytes; a file larger than this is not read at all.
    static constexpr uint64_t kLargestText = 16u << 20;

    // Tries "<path>.txt", "<path>.xml", then "<path>" itself, in each folder. A file larger than
    // kLargestText is an empty result with a log line.
    static std::optional<std::string> LoadText(std::string_view path);
    // The same, and where the text came from into `stamp`.
    static std::optional<std::string> LoadText(std::string_view path, TextStamp& stamp);
    // True when loading the stamped text again would read the same file, unchanged since: the same
    // search paths, still no file at the names searched before it, a settled file of the same size
    // and times.
    static bool StillCurrent(const TextStamp& stamp);
    // While one lives, StillCurrent reads each folder's state once: a scene load checks its files
    // against the folders as they were when it began.
    class FolderLook {
    public:
        FolderLook();
        ~FolderLook();
        FolderLook(const FolderLook&) = delete;
        FolderLook& operator=(const FolderLook&) = delete;
    };
    static std::shared_ptr<const TextRequest> LoadTextAsync(std::string_view path);
    // The full path of the file at `relativePath` in the first folder that has it.
    static std::optional<std::string> FindFile(std::string_view relativePath);
};

}  // namespace engine
