#include "platform/folder_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

bool openInFileManager(const std::string& folder, std::string& why) {
    std::string program = "xdg-open";
    std::string argument = folder;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // Only the standard streams go with it: whatever it starts may outlive the game.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        why = "xdg-open could not be started: " + std::string(std::strerror(error));
        return false;
    }
    // Reaped on a thread of its own: the game never waits for the file manager.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}
