// Input scripts: one command a line (wait, down, move, up, tap, drag, key, screenshot, quit, ...).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;  // JSON string literals are already decoded
    std::vector<bool> quoted;       // which args were written as string literals
};

// Splits a line into words; "..." literals are JSON strings. False on a malformed literal.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words, std::string& error,
                     std::vector<bool>* quoted = nullptr);

class ScriptRunner {
public:
    using Check = std::function<std::string(const std::vector<std::string>& args)>;  // "" when fine
    using Run = std::function<void(const std::vector<std::string>& args)>;

    ScriptRunner(eng::Backend& backend, eng::Application& app);
    // Commands beyond the basic ones (platform messages, ...).
    void addCommand(const std::string& name, Check check, Run run);
    // Commands whose meaning depends on whether an argument was a string literal (receive 5 "-1").
    using QuotedCheck =
        std::function<std::string(const std::vector<std::string>& args, const std::vector<bool>& quoted)>;
    using QuotedRun = std::function<void(const std::vector<std::string>& args, const std::vector<bool>& quoted)>;
    void addQuotedCommand(const std::string& name, QuotedCheck check, QuotedRun run);
    // A script longer than this is refused before it is run (a script is a few kilobytes).
    static constexpr size_t kMaxScriptBytes = size_t{16} << 20;
    // Reads and checks the whole script (a file or a pipe, never a folder or device, at most
    // kMaxScriptBytes); an unknown or malformed command names its line.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, std::string& error);
    // Runs the commands; returns false when the window was closed or the game ended early.
    bool run();
    // Runs one frame (events, frame).
    bool frame();
    const std::vector<ScriptCommand>& commands() const { return script; }
    // A screenshot of the script could not be written (the run then ends with a failure status).
    bool screenshotFailed() const { return screenshotFailures > 0; }

private:
    struct Command {
        QuotedCheck check;
        QuotedRun run;
    };
    void addPlatformCommands();
    void waitSeconds(double seconds);
    eng::Backend& backend;
    eng::Application& app;
    std::map<std::string, Command> table;
    std::vector<ScriptCommand> script;
    bool stopped = false;
    int screenshotFailures = 0;
};
