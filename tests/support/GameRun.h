#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Runs of the game binary from tests: its stdout, its exit code, stderr kept in a file.
struct RunResult {
    int exitCode = -1;
    std::string out;
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a program with the arguments (and shell words before it: variables, a cd); stdout is captured,
// stderr goes to errFile.
inline RunResult RunProgram(const std::filesystem::path& program, const std::string& arguments,
                            const std::filesystem::path& errFile, const std::string& before = "") {
    const std::string command = before + Quote(program.string()) + " " + arguments + " 2>" + Quote(errFile.string());
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs the game binary with the arguments (and variables set before it).
inline RunResult RunGame(const std::string& arguments, const std::filesystem::path& errFile,
                         const std::string& environment = "") {
    return RunProgram(GEMFALL_BINARY, arguments, errFile, environment);
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
