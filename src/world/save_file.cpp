#include "world/save_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/clock.h"
#include "world/city.h"
#include "world/game_state.h"

const char* const saveFileName = "Jogo_Salvo.pxo";

// ---------------------------------------------------------------- writing

namespace {

void writeBuilding(std::FILE* f, const Building& b) {
    std::fprintf(f, "%f\n%f\n%f\n%f\n", b.x, b.y, b.z, b.height);
    std::fprintf(f, "%d\n", b.built);
    std::fprintf(f, "%f\n%f\n%f\n", b.nearestResidence, b.nearestCommerce, b.nearestIndustry);
}

void writeGame(std::FILE* f) {
    const CarState& car = game.car;
    std::fprintf(f, "%f\n%f\n%f\n%f\n", car.x, car.y, car.z, car.heading);
    std::fprintf(f, "%lf\n%lf\n", game.money, game.population);
    std::fprintf(f, "%d\n%d\n%d\n%d\n%d\n", game.residenceCount, game.commerceCount,
                 game.industryCount, game.roadCount, game.treeCount);
    for (int i = 0; i < 3; ++i) std::fprintf(f, "%f\n", game.groundColor[i]);
    for (int i = 0; i < 3; ++i) std::fprintf(f, "%f\n", game.lineColor[i]);
    std::fprintf(f, "%d\n%d\n%d\n", game.day, game.month, game.year);
    for (const Building& b : residences) writeBuilding(f, b);
    for (const Building& b : commerces) writeBuilding(f, b);
    for (const Building& b : industries) writeBuilding(f, b);
    for (const RoadTile& r : roads) std::fprintf(f, "%f\n%f\n%f\n%f\n", r.x, r.y, r.z, r.heading);
    for (const Tree& t : trees) std::fprintf(f, "%f\n%f\n%f\n", t.x, t.y, t.z);
}

}  // namespace

// The new save goes to a temporary file beside the old one and replaces it
// only once it is complete and on disk, so a failed or interrupted save never
// destroys the previous city.
bool saveGameTo(const char* path) {
    std::string temp = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "Vilarota: could not save the game to %s: %s\n", path, std::strerror(errno));
        return false;
    }
    writeGame(f);
    bool ok = std::fflush(f) == 0 && !std::ferror(f) && fsync(fileno(f)) == 0;
    int savedErrno = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(temp.c_str(), path) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "Vilarota: could not save the game to %s: %s\n", path, std::strerror(savedErrno));
    }
    return ok;
}

void saveGame() { saveGameTo(saveFileName); }

// ---------------------------------------------------------------- reading

namespace {

// Reads numbers the way fscanf does: white space is skipped, the longest
// number at the front of the next word is taken and the rest of the word is
// left for the next read; a word that does not start with a number stops the
// stream for good. Values that are not finite, or integers out of range, are
// consumed but count as unreadable: the target keeps its value and reading
// goes on. Only a stopped stream or the end of the file counts as failed.
class NumberReader {
public:
    explicit NumberReader(std::FILE* f) : file(f) {}

    bool failedOnce() const { return failed; }

    bool readFloat(float& out) {
        return read([&](const char* s, char** end) {
            float v = std::strtof(s, end);
            if (*end != s && std::isfinite(v)) { out = v; return true; }
            return false;
        });
    }
    bool readDouble(double& out) {
        return read([&](const char* s, char** end) {
            double v = std::strtod(s, end);
            if (*end != s && std::isfinite(v)) { out = v; return true; }
            return false;
        });
    }
    bool readInt(int& out) {
        return read([&](const char* s, char** end) {
            errno = 0;
            long v = std::strtol(s, end, 10);
            if (*end != s && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) {
                out = static_cast<int>(v);
                return true;
            }
            return false;
        });
    }

private:
    static constexpr std::size_t maxWord = 512;

    template <typename Parse>
    bool read(Parse parse) {
        if (stuck || !nextWord()) {
            failed = true;
            return false;
        }
        char* end = nullptr;
        bool ok = parse(word.c_str(), &end);
        std::size_t used = static_cast<std::size_t>(end - word.c_str());
        if (used == 0) {
            stuck = true;  // not a number: nothing more can be read
            failed = true;
        } else {
            word.erase(0, used);
        }
        return ok;
    }

    bool nextWord() {
        if (!word.empty()) return true;
        int c;
        do {
            c = std::getc(file);
        } while (c != EOF && std::isspace(static_cast<unsigned char>(c)));
        if (c == EOF) return false;
        while (c != EOF && !std::isspace(static_cast<unsigned char>(c))) {
            if (word.size() < maxWord) word.push_back(static_cast<char>(c));
            c = std::getc(file);
        }
        return true;
    }

    std::FILE* file;
    std::string word;
    bool stuck = false;
    bool failed = false;
};

// A field that cannot be read keeps the value last read into the same
// position of any record, as the game always did.
struct RecordSlots {
    float value[8] = {};
    int built = 0;
};

Building readBuilding(NumberReader& in, RecordSlots& s) {
    for (int i = 0; i < 4; ++i) in.readFloat(s.value[i]);
    in.readInt(s.built);
    for (int i = 5; i < 8; ++i) in.readFloat(s.value[i]);
    Building b;
    b.x = s.value[0];
    b.y = s.value[1];
    b.z = s.value[2];
    b.height = s.value[3];
    b.built = s.built;
    b.nearestResidence = s.value[5];
    b.nearestCommerce = s.value[6];
    b.nearestIndustry = s.value[7];
    seedFromClock();
    b.buildDays = std::rand() % 10 + 5;
    b.growDays = std::rand() % 30 + 5;
    b.dayCount = 0;
    return b;
}

// Reads up to `count` records; once the stream has stopped or ended the
// record in progress is still kept, but no further record is made, so a
// damaged file with a huge counter neither hangs the game nor exhausts memory.
template <typename Record, typename ReadOne>
void readRecords(NumberReader& in, int count, std::vector<Record>& into, ReadOne readOne) {
    for (int i = 0; i < count && !in.failedOnce(); ++i) into.push_back(readOne());
}

void readHeader(NumberReader& in) {
    float carFields[4] = {game.car.x, game.car.y, game.car.z, game.car.heading};
    for (float& v : carFields) in.readFloat(v);
    game.car.x = carFields[0];
    game.car.y = carFields[1];
    game.car.z = carFields[2];
    game.car.heading = carFields[3];
    in.readDouble(game.money);
    in.readDouble(game.population);
    in.readInt(game.residenceCount);
    in.readInt(game.commerceCount);
    in.readInt(game.industryCount);
    in.readInt(game.roadCount);
    in.readInt(game.treeCount);
    static const float groundStart[3] = {0, 0.4f, 0};
    static const float lineStart[3] = {0, 0.3f, 0};
    for (int i = 0; i < 3; ++i)
        if (!in.readFloat(game.groundColor[i])) game.groundColor[i] = groundStart[i];
    for (int i = 0; i < 3; ++i)
        if (!in.readFloat(game.lineColor[i])) game.lineColor[i] = lineStart[i];
    in.readInt(game.day);
    in.readInt(game.month);
    in.readInt(game.year);
}

void readCity(NumberReader& in) {
    RecordSlots slots;
    auto building = [&] { return readBuilding(in, slots); };
    readRecords(in, game.residenceCount, residences, building);
    readRecords(in, game.commerceCount, commerces, building);
    readRecords(in, game.industryCount, industries, building);
    readRecords(in, game.roadCount, roads, [&] {
        for (int i = 0; i < 4; ++i) in.readFloat(slots.value[i]);
        return makeRoadTile(slots.value[0], slots.value[1], slots.value[2], slots.value[3]);
    });
    readRecords(in, game.treeCount, trees, [&] {
        for (int i = 0; i < 3; ++i) in.readFloat(slots.value[i]);
        return Tree{slots.value[0], slots.value[1], slots.value[2]};
    });
    game.residenceCount = static_cast<int>(residences.size());
    game.commerceCount = static_cast<int>(commerces.size());
    game.industryCount = static_cast<int>(industries.size());
    game.roadCount = static_cast<int>(roads.size());
    game.treeCount = static_cast<int>(trees.size());
}

// The eye starts 15 units behind the car along its heading.
void placeCameraBehindCar() {
    double b = game.car.heading * 3.141592 / 180;
    game.walkerX = static_cast<float>(15 * std::sin(b) - game.car.x);
    game.walkerZ = static_cast<float>(-game.car.z - 15 * std::cos(b));
    game.cameraHeading = game.car.heading;
}

}  // namespace

void loadGameFrom(const char* path) {
    if (std::FILE* f = std::fopen(path, "r")) {
        NumberReader in(f);
        readHeader(in);
        readCity(in);
        std::fclose(f);
    }
    placeCameraBehindCar();
}

void loadGame() { loadGameFrom(saveFileName); }
