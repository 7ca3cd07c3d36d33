#pragma once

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

    // Folders searched in order, the first that has the file wins: an overlay, then the shipped assets.
    static void SetSearchPaths(std::vector<std::string> folders);
    static const std::vector<std::string>& SearchPaths();
    // The assets folder the game ships with; the only search path until SetSearchPaths. Unless set,
    // "assets" in the running program's folder (the build tree links it there).
    static std::string ShippedFolder();
    static void SetShippedFolder(std::string folder);
    // The folder that holds the running program; empty when the system cannot say.
    static std::string ProgramFolder();

    // Tries "<path>.txt", "<path>.xml", then "<path>" itself, in each folder.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::shared_ptr<const TextRequest> LoadTextAsync(std::string_view path);
    // The full path of the file at `relativePath` in the first folder that has it.
    static std::optional<std::string> FindFile(std::string_view relativePath);
};

}  // namespace engine
