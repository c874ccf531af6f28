// Log destinations: stderr, a file, and an optional sink.
#include "engine/Log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {
namespace {
FILE* gLogFile = nullptr;
std::string gLogPath;
std::function<void(const std::string&)> gSink;
bool gToStderr = true;
// The log file cannot take more lines (unwritable, or the disk is full): said once on stderr.
void logFileFailed(int err) {
    std::fprintf(stderr, "log: cannot write %s: %s\n", gLogPath.c_str(), std::strerror(err));
    if (gLogFile) std::fclose(gLogFile);
    gLogFile = nullptr;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    return line;
}

void write(const std::string& line, bool warning) {
    if (gToStderr || warning) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (gLogFile && (std::fprintf(gLogFile, "%s\n", line.c_str()) < 0 || std::fflush(gLogFile) != 0)) {
        // Said once; the lines go on to stderr and the sink.
        logFileFailed(errno);
    }
    if (gSink) {
        gSink(line);
    }
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    write(line, false);
}

void warn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    write(line, true);
}

void setLogFile(const std::string& path) {
    if (gLogFile) {
        std::fclose(gLogFile);
        gLogFile = nullptr;
    }
    gLogPath = path;
    if (!path.empty()) {
        gLogFile = std::fopen(path.c_str(), "w");
        if (!gLogFile) logFileFailed(errno);
    }
}

void setLogSink(std::function<void(const std::string&)> sink) { gSink = std::move(sink); }

void setLogToStderr(bool on) { gToStderr = on; }

}  // namespace eng
