/*
 * Each log call goes through one write function, which sends the line to stderr unless quiet, to
 * the file if one is open, and to the capture list while capturing. The three outputs are
 * independent and share one state object, built on first use.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace platform {
namespace {

struct LogState {
    std::ofstream file;
    bool quiet = false;
    bool capturing = false;
    std::vector<std::string> lines;
};

LogState& state() {
    static LogState s;
    return s;
}

// The capture list gets the line without its level: error("x") prints "error: x" but stores "x".
// Flushing after each line keeps the file complete up to the last message if the program dies.
void write(const char* level, const std::string& line) {
    LogState& s = state();
    if (!s.quiet) {
        std::cerr << level << line << '\n';
    }
    if (s.file.is_open()) {
        s.file << level << line << '\n';
        s.file.flush();
    }
    if (s.capturing) {
        s.lines.push_back(line);
    }
}

} // namespace

void Log::info(const std::string& line) { write("", line); }
void Log::warn(const std::string& line) { write("warning: ", line); }
void Log::error(const std::string& line) { write("error: ", line); }

void Log::setFile(const std::string& path) {
    LogState& s = state();
    if (s.file.is_open()) {
        s.file.close();
    }
    if (!path.empty()) {
        s.file.open(path, std::ios::app);
        if (!s.file.is_open()) {
            std::cerr << "warning: cannot open log file " << path << '\n';
        }
    }
}

void Log::setQuiet(bool quiet) { state().quiet = quiet; }

void Log::startCapture() {
    state().capturing = true;
    state().lines.clear();
}

void Log::stopCapture() { state().capturing = false; }

// This refers to the live list, so later captured lines and clears change it.
const std::vector<std::string>& Log::captured() { return state().lines; }

bool Log::sawLine(const std::string& text) {
    for (const std::string& line : state().lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::clearCapture() { state().lines.clear(); }

} // namespace platform
