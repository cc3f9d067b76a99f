// The game's command line: its own options (demos, help, version) are taken
// out, and GLUT's own options are passed on to glutInit untouched.
#pragma once
#include <string>
#include <vector>

enum class RunMode { play, record, replay, timedemo, verify, help, version };

struct CommandLine {
    RunMode mode = RunMode::play;
    std::string demoPath;           // record, replay, timedemo, verify
    std::string saveOut;            // --save-out, with verify or replay
    bool continueAutosave = false;  // --continue: start from the autosave
    std::vector<char*> glutArgs;    // the program name and GLUT's options
    std::string error;              // set when the line is refused
};

CommandLine parseCommandLine(int argc, char** argv);

// The text of --help and of --version.
std::string usageText();
std::string versionText();
