/*
 * Turns the arguments into a CommandLine: a run mode, file names, the continue flag and the list
 * kept for GLUT. parseCommandLine gives each argument to takeArgument, which tries the demo
 * options, the game's other options and then GLUT's, and stops at the first one refused. Rules
 * about which options go together are checked after the loop, so their order on the line does not
 * matter. Nothing is printed here; a refusal is told only through the error field.
 */
#include "shell/command_line.h"

#include <cstring>

#include "platform/same_file.h"

namespace {

// A demo option: it selects a mode and takes the next argument as the demo file.
struct ModeOption {
    const char* name;
    RunMode mode;
};
const ModeOption kDemoOptions[] = {{"--record", RunMode::record},
                                   {"--play", RunMode::replay},
                                   {"--timedemo", RunMode::timedemo},
                                   {"--verify", RunMode::verify}};

// GLUT's own options and whether each takes a value.
struct GlutOption {
    const char* name;
    bool takesValue;
};
const GlutOption kGlutOptions[] = {{"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
                                   {"-iconic", false}, {"-gldebug", false}, {"-sync", false}};

// Compares whole words, so a shortened option is not found; null means the argument is not one of
// GLUT's.
const GlutOption* glutOption(const char* arg) {
    for (const GlutOption& o : kGlutOptions) {
        if (std::strcmp(arg, o.name) == 0) return &o;
    }
    return nullptr;
}

// RunMode::play stands for no mode chosen yet, so a second mode option is refused even if it
// repeats the first.
bool setMode(CommandLine& line, RunMode mode, const char* name) {
    if (line.mode != RunMode::play) {
        line.error = std::string(name) + " cannot be combined with another mode";
        return false;
    }
    line.mode = mode;
    return true;
}

// Handles one argument at argv[i], moving i past any value it takes.
bool takeArgument(CommandLine& line, int argc, char** argv, int& i) {
    const char* arg = argv[i];
    const bool hasValue = i + 1 < argc;
    for (const ModeOption& o : kDemoOptions) {
        if (std::strcmp(arg, o.name) != 0) continue;
        if (!hasValue) {
            line.error = std::string(arg) + " needs a demo file";
            return false;
        }
        // The value is taken as it stands, even with a leading dash: in "--record --play x" the
        // demo file is "--play", and x is then an unknown option.
        line.demoPath = argv[++i];
        return setMode(line, o.mode, arg);
    }
    if (std::strcmp(arg, "--save-out") == 0) {
        if (!hasValue) {
            line.error = "--save-out needs a file";
            return false;
        }
        line.saveOut = argv[++i];
        // parseCommandLine reads an empty saveOut as the option not being given, so an empty name
        // has to be refused here.
        if (line.saveOut.empty()) {
            line.error = "--save-out needs a file, not an empty name";
            return false;
        }
        return true;
    }
    if (std::strcmp(arg, "--continue") == 0) {
        line.continueAutosave = true;
        return true;
    }
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return setMode(line, RunMode::help, arg);
    if (std::strcmp(arg, "--version") == 0) return setMode(line, RunMode::version, arg);
    if (const GlutOption* o = glutOption(arg)) {
        if (o->takesValue && !hasValue) {
            line.error = std::string(arg) + " needs a value";
            return false;
        }
        // The option goes in before its value, keeping the pair together for GLUT.
        line.glutArgs.push_back(argv[i]);
        if (o->takesValue) line.glutArgs.push_back(argv[++i]);
        return true;
    }
    line.error = std::string("unknown option ") + arg;
    return false;
}


}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    // The program name comes first because glutInit expects a list shaped like argv.
    if (argc > 0) line.glutArgs.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        // The arguments after a refused one are never read, so the other fields may be incomplete
        // when error is set.
        if (!takeArgument(line, argc, argv, i)) return line;
    }
    // These checks do not return early: when several fail, the last message replaces the earlier
    // ones.
    if (!line.saveOut.empty() && line.mode != RunMode::verify && line.mode != RunMode::replay) {
        line.error = "--save-out goes with --verify or --play";
    }
    if (!line.saveOut.empty() && sameFile(line.saveOut, line.demoPath)) {
        line.error = "--save-out names the demo itself, which it would overwrite";
    }
    if (line.continueAutosave && line.mode != RunMode::play && line.mode != RunMode::record) {
        line.error = "--continue goes with playing or --record";
    }
    return line;
}

// Written by hand, not built from the option tables, so a new option needs its own line here too.
std::string usageText() {
    return "Usage: vilarota [option] [GLUT options]\n"
           "Drive a car over a flat world and found a city from behind the wheel.\n"
           "Without options the game starts, from Jogo_Salvo.pxo in this folder if there is one.\n"
           "\n"
           "  --continue        start from Jogo_Salvo.autosave.pxo, the unsaved changes the\n"
           "                    last game left when it was closed\n"
           "  --record FILE     play as usual and record the session in the demo FILE\n"
           "  --play FILE       replay the demo FILE in the window in real time\n"
           "  --timedemo FILE   replay the demo FILE drawing every frame as fast as possible,\n"
           "                    then print the frame rate and the fastest, median and slowest frame\n"
           "  --verify FILE     replay the demo FILE without a window and check its final state\n"
           "  --save-out PATH   with --verify or --play: write the final state as a save file\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "GLUT's own options pass through: -display NAME, -geometry WxH+X+Y, -direct,\n"
           "-indirect, -iconic, -gldebug, -sync.\n";
}

std::string versionText() { return "Vilarota 1.1 (demo files version 1)\n"; }
