#include "engine/Resources.h"

#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace engine {

namespace {
namespace fs = std::filesystem;

std::string& Shipped() {
    static std::string folder = (fs::path(Resources::ProgramFolder()) / "assets").string();
    return folder;
}

std::vector<std::string>& Folders() {
    static std::vector<std::string> folders{Resources::ShippedFolder()};
    return folders;
}

bool StaysInside(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    if (path.front() == '/' || path.front() == '\\' || fs::path(path).has_root_name()) return false;
    for (size_t from = 0; from <= path.size();) {
        size_t end = path.find_first_of("/\\", from);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(from, end - from) == "..") return false;
        from = end + 1;
    }
    return true;
}

// The first of the names that is a file, searching folder by folder.
std::optional<fs::path> FindFirst(std::string_view path, std::initializer_list<std::string_view> endings) {
    if (!StaysInside(path)) {
        Log::Write("Resources: refused \"", path, "\": it leaves the asset folders");
        return std::nullopt;
    }
    std::error_code error;
    for (const auto& folder : Folders()) {
        for (const std::string_view ending : endings) {
            fs::path candidate = fs::path(folder) / std::string(path);
            candidate += std::string(ending);
            if (fs::is_regular_file(candidate, error)) return candidate;
        }
    }
    return std::nullopt;
}
}  // namespace

void Resources::SetSearchPaths(std::vector<std::string> folders) { Folders() = std::move(folders); }

const std::vector<std::string>& Resources::SearchPaths() { return Folders(); }

std::string Resources::ShippedFolder() { return Shipped(); }

void Resources::SetShippedFolder(std::string folder) { Shipped() = std::move(folder); }

std::string Resources::ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = FindFirst(path, {".txt", ".xml", ""});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        Log::Write("Resources: cannot read ", file->string());
        return std::nullopt;
    }
    return text;
}

std::shared_ptr<const Resources::TextRequest> Resources::LoadTextAsync(std::string_view path) {
    return std::make_shared<const TextRequest>(LoadText(path));
}

std::optional<std::string> Resources::FindFile(std::string_view relativePath) {
    const auto file = FindFirst(relativePath, {""});
    if (!file) return std::nullopt;
    return file->string();
}

}  // namespace engine
