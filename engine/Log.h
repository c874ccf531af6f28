// Printf-style log lines without levels, to stderr and optionally to a file or a test sink.
#pragma once
#include <functional>
#include <string>

namespace eng {

// Writes one formatted line (a newline is added) to every log destination.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A line the player should see even when the log goes only to a file: also on stderr, once.
void warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Also appends every line to this file (empty path: stop writing to a file). A file that cannot be
// opened or written says so once on stderr, "log: cannot write PATH: WHY", and is given up.
void setLogFile(const std::string& path);
// Hands every line to a call-back as well (tests); an empty function removes it.
void setLogSink(std::function<void(const std::string&)> sink);
// Silences stderr (tests and benchmarks that make many lines).
void setLogToStderr(bool on);

}  // namespace eng
