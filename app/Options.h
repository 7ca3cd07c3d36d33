#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line: the window or a headless run, and what either starts with.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string assets;  // overlaid on the shipped assets
    std::string prefs;   // the settings file
    std::optional<uint32_t> seed;
    std::string scene;  // the first scene
    std::optional<int> world;
    std::optional<int> level;
    std::optional<int64_t> frames;
    std::string script;
    std::vector<std::string> dumps;  // written at exit, in order
    std::string screenshot;
    std::string server;                 // the game server's host
    std::optional<int> stopAfterSaves;  // kill tests: the process ends after so many saves

    // Reads the arguments after the program name; empty, with the reason in error, when they do not read.
    static std::optional<Options> Parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* Usage();
};
