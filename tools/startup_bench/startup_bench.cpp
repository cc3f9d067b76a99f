// Start-up to the first frame: the game against a minimal freeglut program,
// run in turns so both see the same load. Each program is ended at its first
// buffer swap by a preloaded library; the time runs from fork to exit, and
// the CPU time is the child's own (user and system, all its threads).
// The game runs in a folder of its own with the assets and no save, with
// SDL's dummy audio driver standing in for a sound device (without one the
// game would skip its sounds altogether). Run it under Xvfb.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Run {
    double wallMs, cpuMs;
    bool ok;
};

Run startOnce(const char* program, const char* folder) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder) != 0) _exit(127);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("LD_PRELOAD", SHIM_PATH, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return {wall, cpu, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Summary {
    std::vector<double> wall, cpu;
    int failed = 0;
    void add(const Run& r) {
        if (!r.ok) {
            ++failed;
            return;
        }
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
    }
    void print(const char* name) const {
        if (wall.empty()) {
            std::printf("%-34s every run failed\n", name);
            return;
        }
        std::printf("%-34s fastest %7.1f ms  median %7.1f ms  cpu median %7.1f ms  (%d failed)\n", name,
                    *std::min_element(wall.begin(), wall.end()), median(wall), median(cpu), failed);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const char* gamePath = argc > 2 ? argv[2] : GAME_PATH;  // another build of the game, to compare
    char folder[] = "/tmp/vilarota-startup-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string assets = std::string(VILAROTA_SOURCE_DIR) + "/ArquivosJogo";
    if (symlink(assets.c_str(), (std::string(folder) + "/ArquivosJogo").c_str()) != 0) return 1;
    Summary game, floor;
    for (int i = 0; i < runs; ++i) {
        floor.add(startOnce(FLOOR_PATH, folder));
        game.add(startOnce(gamePath, folder));
    }
    floor.print("minimal freeglut program (floor)");
    game.print("game, to its first frame");
    if (!game.wall.empty() && !floor.wall.empty()) {
        std::printf("ratio game / floor: %.2fx fastest, %.2fx median, %.2fx cpu\n",
                    *std::min_element(game.wall.begin(), game.wall.end()) /
                        *std::min_element(floor.wall.begin(), floor.wall.end()),
                    median(game.wall) / median(floor.wall), median(game.cpu) / median(floor.cpu));
    }
    std::remove((std::string(folder) + "/ArquivosJogo").c_str());
    rmdir(folder);
    return 0;
}
