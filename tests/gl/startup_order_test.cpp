// The game's start-up order, watched from outside: the real program runs in
// a scratch folder with its assets and a saved game, and the kernel reports
// each file it opens and each write of its console output, in order.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

namespace fs = std::filesystem;

// What each watched name stands for in the start-up.
std::string stepOf(const std::string& name) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0) return name;
    if (name == "mus.wav") return "music";
    if (name == "console.txt") return "help text";
    if (name == "Jogo_Salvo.pxo") return "saved game";
    if (name == "F15.obj" || name == "dolphins.obj") return "scenery";
    return "";
}

// The game with its console output appended to console.txt (which exists,
// so opening it makes no event of its own) and a sound device that opens
// anywhere, so the music is loaded.
pid_t startGame(const fs::path& dir) {
    std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) environment.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(127);
    int console = open("console.txt", O_WRONLY | O_APPEND);
    int quiet = open("/dev/null", O_WRONLY);
    if (console < 0 || quiet < 0) _exit(127);
    dup2(console, 1);
    dup2(quiet, 2);
    execle(VILAROTA_BINARY_DIR "/vilarota", "vilarota", static_cast<char*>(nullptr), envp.data());
    _exit(127);
}

// The steps in the order their first event came, until the scenery (the
// last loader) starts or `limit` passes.
std::vector<std::string> watchStartUp(int watch, std::chrono::seconds limit) {
    std::vector<std::string> steps;
    const auto end = std::chrono::steady_clock::now() + limit;
    alignas(inotify_event) char buffer[8192];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{watch, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        ssize_t got = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            std::string step = e->len ? stepOf(e->name) : "";
            if ((step == "help text") != ((e->mask & IN_MODIFY) != 0)) step.clear();  // writes of the console only
            bool seen = false;
            for (const std::string& s : steps) seen = seen || s == step;
            if (!step.empty() && !seen) steps.push_back(step);
            if (step == "scenery") return steps;
        }
    }
    return steps;
}

TEST(StartUpOrder, TexturesMusicHelpSavedGameThenScenery) {
    TempDir dir;
    fs::copy(fs::path(VILAROTA_SOURCE_DIR) / "ArquivosJogo", dir.path / "ArquivosJogo");
    resetGame();
    ASSERT_TRUE(saveGameTo(dir.file("Jogo_Salvo.pxo").c_str()));
    writeFile(dir.file("console.txt"), "");

    int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path.c_str(), IN_OPEN | IN_MODIFY), 0);
    ASSERT_GE(inotify_add_watch(watch, (dir.path / "ArquivosJogo").c_str(), IN_OPEN), 0);
    pid_t game = startGame(dir.path);
    ASSERT_GT(game, 0);
    std::vector<std::string> steps = watchStartUp(watch, std::chrono::seconds(60));
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    close(watch);

    const std::vector<std::string> expected = {
        "res0.bmp", "res1.bmp",  "res2.bmp",    "res3.bmp", "te0.bmp",   "co0.bmp",
        "co1.bmp",  "co2.bmp",   "ind0.bmp",    "ceu.bmp",  "grama.bmp", "estrada.bmp",
        "lua.bmp",  "noite.bmp", "Monumo.bmp",  "music",    "help text", "saved game",
        "scenery"};
    EXPECT_EQ(steps, expected);
}

}  // namespace
