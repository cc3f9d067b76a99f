#include "world/save_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <new>
#include <string>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/file_path.h"
#include "platform/file_replace.h"
#include "platform/game_folders.h"
#include "platform/game_rand.h"
#include "platform/regular_file.h"
#include "world/calendar.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/messages.h"
#include "world/number_print.h"
#include "world/save_numbers.h"

const char* const saveFileName = "Jogo_Salvo.pxo";

namespace {

// A file kept as `.bak` before the first save replaces it: the damaged save
// loaded last, and the save itself when the game came from a damaged
// autosave. Known by its resolved path and its inode, so a save to another
// file or a file put there since is not backed up.
struct DamagedSave {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};
DamagedSave damagedSave;
DamagedSave keptSave;

bool matches(const DamagedSave& kept, const PathTarget& t) {
    return !kept.path.empty() && t.exists && t.path == kept.path && t.info.st_dev == kept.device &&
           t.info.st_ino == kept.inode;
}

bool isDamagedSave(const PathTarget& t) { return matches(damagedSave, t) || matches(keptSave, t); }

}  // namespace

// ---------------------------------------------------------------- writing

namespace {

// Each number on a line of its own, as printf's "%f" and "%d" print it.
template <typename T>
void line(std::string& out, T v) {
    if constexpr (std::is_same_v<T, int>) {
        appendInt(out, v);
    } else {
        appendFixed6(out, v);
    }
    out += '\n';
}

void formatBuilding(std::string& out, const Building& b) {
    for (float v : {b.x, b.y, b.z, b.height}) line(out, v);
    line(out, b.built);
    for (float v : {b.nearestResidence, b.nearestCommerce, b.nearestIndustry}) line(out, v);
}

// The save's text, handed to `put` in blocks of about 64 KiB so that a big
// city is never held twice in memory while it is written to a file.
template <typename Put>
void formatGame(Put put) {
    constexpr std::size_t block = std::size_t(1) << 16;
    std::string out;
    out.reserve(block + 512);
    auto flushFull = [&] {
        if (out.size() < block) return;
        put(out);
        out.clear();
    };
    const CarState& car = game.car;
    for (float v : {car.x, car.y, car.z, car.heading}) line(out, v);
    line(out, game.money);
    line(out, game.population);
    for (int v : {game.residenceCount, game.commerceCount, game.industryCount, game.roadCount, game.treeCount}) line(out, v);
    for (int i = 0; i < 3; ++i) line(out, game.groundColor[i]);  // the fourth, alpha, is not saved
    for (int i = 0; i < 3; ++i) line(out, game.lineColor[i]);
    for (int v : {game.day, game.month, game.year}) line(out, v);
    for (const std::vector<Building>* kind : {&residences, &commerces, &industries}) {
        for (const Building& b : *kind) {
            formatBuilding(out, b);
            flushFull();
        }
    }
    for (const RoadTile& r : roads) {
        for (float v : {r.x, r.y, r.z, r.heading}) line(out, v);
        flushFull();
    }
    for (const Tree& t : trees) {
        for (float v : {t.x, t.y, t.z}) line(out, v);
        flushFull();
    }
    put(out);
}

bool writeGame(std::FILE* f) {
    bool written = true;
    formatGame([&](const std::string& text) { written &= std::fwrite(text.data(), 1, text.size(), f) == text.size(); });
    return written;
}

std::string lastFailure;
int filesSaved = 0;  // saves attempted, which may have changed a file

bool saveFailed(const char* path, const std::string& why) {
    lastFailure = why;
    std::fprintf(stderr, "Vilarota: could not save the game to %s: %s\n", path, why.c_str());
    std::fflush(stderr);
    showMessage(std::string("Nao foi possivel salvar o jogo em ") + path + ": " + why);
    return false;
}

}  // namespace

namespace {

// Writes a save at `path` with `write`, keeping the file there as `.bak`
// first when it is one to keep. Only the player's own save follows a link
// at its name (`followLink`); a backup is the game's own file and never does.
bool saveWith(const char* path, const std::function<bool(std::FILE*)>& write, bool followLink) {
    PathTarget target = saveTarget(path, followLink);
    if (!target.problem.empty()) return saveFailed(path, target.problem);
    if (isDamagedSave(target)) {
        PathTarget backup = pathTargetHere(target.path + ".bak");
        if (!backup.problem.empty()) return saveFailed(path, "the damaged save cannot be kept in " + backup.path + ": " + backup.problem);
        if (!replaceFile(backup, [&](std::FILE* f) { return copyFileInto(target.path, f); }))
            return saveFailed(path, "the damaged save cannot be kept in " + backup.path + ": " + std::strerror(errno));
    }
    errno = 0;
    ++filesSaved;
    if (!replaceFile(target, write)) return saveFailed(path, std::strerror(errno));
    if (target.path == damagedSave.path) damagedSave = DamagedSave();
    if (target.path == keptSave.path) keptSave = DamagedSave();
    // The game is saved even when its history can't be: that failure says so
    // in its own line. A history found where no save was is another game's.
    const std::string history = historyPathFor(path);
    if (target.exists || setAsideHistoryOfNoSave(history.c_str())) saveHistoryTo(history.c_str());
    return true;
}

}  // namespace

bool saveGameTo(const char* path) { return saveWith(path, writeGame, true); }

bool saveBytesTo(const char* path, const std::string& bytes, const std::string& tail) {
    return saveWith(path, [&](std::FILE* f) {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
               std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
    }, false);
}

bool replaceSaveWith(const char* from) {
    const PathTarget target = saveTarget(saveFileName, true);
    if (!target.problem.empty()) return saveFailed(saveFileName, target.problem);
    ++filesSaved;
    if (target.exists) {
        const PathTarget backup = pathTargetHere(target.path + ".bak");
        if (!backup.problem.empty()) return saveFailed(saveFileName, "the save there cannot be kept in " + backup.path + ": " + backup.problem);
        if (!replaceFile(backup, [&](std::FILE* f) { return copyFileInto(target.path, f); }))
            return saveFailed(saveFileName, "the save there cannot be kept in " + backup.path + ": " + std::strerror(errno));
    }
    errno = 0;
    if (!replaceFile(target, [&](std::FILE* f) { return copyFileInto(from, f); }))
        return saveFailed(saveFileName, std::strerror(errno ? errno : EIO));
    return true;
}

int savesAttempted() { return filesSaved; }

const std::string& lastSaveFailure() { return lastFailure; }

void saveGame() {
    if (saveGameTo(saveFileName)) {
        const std::string where = inPlayFolder(saveFileName);
        std::printf("Jogo salvo em %s\n", where.c_str());
        std::fflush(stdout);
        showMessage("Jogo salvo em " + where);
    }
}

namespace {

// Reserved before the bytes are made, so that a city of millions of records
// is not copied again each time the text outgrows its memory: twelve
// characters a line (a city's "-195.250000"), which a line with more only
// makes grow once more.
std::size_t likelySaveSize() {
    const std::size_t buildings = residences.size() + commerces.size() + industries.size();
    return 512 + 12 * (8 * buildings + 4 * roads.size() + 3 * trees.size());
}

}  // namespace

std::string saveGameBytes() {
    std::string bytes;
    bytes.reserve(likelySaveSize());
    formatGame([&](const std::string& text) { bytes += text; });
    return bytes;
}

// ---------------------------------------------------------------- reading

namespace {

// A field that cannot be read keeps the value last read into the same
// position of any record, as the game always did.
struct RecordSlots {
    float value[8] = {};
    int built = 0;
};

// The growth periods of a loaded building, drawn as the game always did: the
// generator reseeded from the clock before every building. All buildings read
// within one second get the same two draws, so they are drawn afresh only when
// the second changes; the generator ends where reseeding every time leaves it.
// A file read only to be checked draws nothing: the generator stays as it is.
struct GrowthDraws {
    bool draw = true;
    std::time_t second = -1;
    BuildingPeriods periods{0, 0};
};

Building readBuilding(SaveNumbers& in, RecordSlots& s, GrowthDraws& draws) {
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
    std::time_t now = draws.draw ? calendarSeconds() : draws.second;
    if (now != draws.second) {
        draws.second = now;
        seedGameRand(static_cast<unsigned>(now));
        draws.periods = drawBuildingPeriods();
    }
    b.buildDays = draws.periods.buildDays;
    b.growDays = draws.periods.growDays;
    b.dayCount = 0;
    return b;
}

// Reads up to `count` records, and never more than the cap; once the stream
// has stopped the record in progress is still kept, but no further record is
// made, so a huge counter over a short file neither hangs the game nor
// exhausts memory. Nothing is reserved from the counter: memory follows the
// records actually read. Returns false when the file holds more records of
// the kind than the cap.
template <typename Record, typename ReadOne>
bool readRecords(SaveNumbers& in, int count, std::vector<Record>& into, ReadOne readOne) {
    int wanted = count < maxSavedRecords ? count : maxSavedRecords;
    for (int i = 0; i < wanted && !in.stopped(); ++i) into.push_back(readOne());
    return count <= maxSavedRecords || in.stopped() || !in.numberFollows();
}

// A date field the calendar can't go on from (day 31, month 13, a negative
// year) is refused like a value that is not finite: it keeps its value, and
// the save loads as damaged. The game then never writes a date, in the save
// or in its history, that this loader refuses.
void readDateField(SaveNumbers& in, int& field, bool (*inRange)(int)) {
    int value = field;
    if (!in.readInt(value)) return;
    if (inRange(value)) {
        field = value;
    } else {
        in.refuse();
    }
}

void readHeader(SaveNumbers& in) {
    float carFields[4] = {game.car.x, game.car.y, game.car.z, game.car.heading};
    for (float& v : carFields) in.readFloat(v);
    game.car.x = carFields[0];
    game.car.y = carFields[1];
    game.car.z = carFields[2];
    game.car.heading = carFields[3];
    in.readDouble(game.money);
    in.readDouble(game.population);
    int* counters[] = {&game.residenceCount, &game.commerceCount, &game.industryCount, &game.roadCount, &game.treeCount};
    for (int* counter : counters) {
        in.readInt(*counter);
        if (*counter < 0) in.refuse();  // the game never writes one: the kind is empty
    }
    static const float groundStart[3] = {0, 0.4f, 0};
    static const float lineStart[3] = {0, 0.3f, 0};
    for (int i = 0; i < 3; ++i)
        if (!in.readFloat(game.groundColor[i])) game.groundColor[i] = groundStart[i];
    for (int i = 0; i < 3; ++i)
        if (!in.readFloat(game.lineColor[i])) game.lineColor[i] = lineStart[i];
    readDateField(in, game.day, dayInRange);
    readDateField(in, game.month, monthInRange);
    readDateField(in, game.year, yearInRange);
}

// Reads the records and sets the counters to what was read. Returns the name
// of the first kind beyond the cap, or nullptr.
const char* readCity(SaveNumbers& in, bool drawPeriods) {
    RecordSlots slots;
    GrowthDraws draws;
    draws.draw = drawPeriods;
    auto building = [&] { return readBuilding(in, slots, draws); };
    if (!readRecords(in, game.residenceCount, residences, building)) return "residences";
    if (!readRecords(in, game.commerceCount, commerces, building)) return "commerces";
    if (!readRecords(in, game.industryCount, industries, building)) return "industries";
    if (!readRecords(in, game.roadCount, roads, [&] {
            for (int i = 0; i < 4; ++i) in.readFloat(slots.value[i]);
            return makeRoadTile(slots.value[0], slots.value[1], slots.value[2], slots.value[3]);
        }))
        return "road tiles";
    if (!readRecords(in, game.treeCount, trees, [&] {
            for (int i = 0; i < 3; ++i) in.readFloat(slots.value[i]);
            return Tree{slots.value[0], slots.value[1], slots.value[2]};
        }))
        return "trees";
    game.residenceCount = static_cast<int>(residences.size());
    game.commerceCount = static_cast<int>(commerces.size());
    game.industryCount = static_cast<int>(industries.size());
    game.roadCount = static_cast<int>(roads.size());
    game.treeCount = static_cast<int>(trees.size());
    return nullptr;
}

// Gives the memory of a refused city back, not only its records.
void releaseCity() {
    std::vector<Building>().swap(residences);
    std::vector<Building>().swap(commerces);
    std::vector<Building>().swap(industries);
    std::vector<RoadTile>().swap(roads);
    std::vector<Tree>().swap(trees);
    game.residenceCount = game.commerceCount = game.industryCount = game.roadCount = game.treeCount = 0;
}


LoadResult result(LoadOutcome outcome, const std::string& message) { return LoadResult{outcome, message, "", ""}; }

std::string overCapWords(const char* kind) {
    return "holds more than " + std::to_string(maxSavedRecords) + " " + kind + ", the most a save may hold of each kind";
}

const char* damageWords(const SaveNumbers& in) {
    return in.stopped() ? "its numbers end before its counters are met" : "some of its values are refused";
}

// Reads an open regular file into the game state.
LoadResult readSave(const char* path, int fd, const PathTarget& target) {
    try {
        SaveNumbers in(fd);
        readHeader(in);
        if (const char* kind = readCity(in, true)) {
            releaseCity();
            return result(LoadOutcome::refused, std::string("Vilarota: ") + path + " " + overCapWords(kind) + "; it is left as it is.");
        }
        if (!in.stopped() && !in.refusedAny()) return result(LoadOutcome::loaded, "");
        damagedSave = DamagedSave{target.path, target.info.st_dev, target.info.st_ino};
        return result(LoadOutcome::damaged, std::string("Vilarota: ") + path + " is damaged (" + damageWords(in) +
                                                "); loaded what could be read, and the first save keeps it as " +
                                                target.path + ".bak.");
    } catch (const std::bad_alloc&) {
        releaseCity();
        return result(LoadOutcome::refused, std::string("Vilarota: not enough memory to load ") + path + "; it is left as it is.");
    }
}

// The game and its city put aside while a file is read only to be checked,
// and given back as the check ends, whatever the file held.
struct HeldGame {
    GameState state = game;
    std::vector<Building> heldResidences, heldCommerces, heldIndustries;
    std::vector<RoadTile> heldRoads;
    std::vector<Tree> heldTrees;
    HeldGame() { swapCity(); }
    ~HeldGame() {
        swapCity();
        game = state;
    }
    HeldGame(const HeldGame&) = delete;
    HeldGame& operator=(const HeldGame&) = delete;
    void swapCity() {
        residences.swap(heldResidences);
        commerces.swap(heldCommerces);
        industries.swap(heldIndustries);
        roads.swap(heldRoads);
        trees.swap(heldTrees);
    }
};

// What loading the open file would give, read into the held game.
SaveCheck readToCheck(int fd) {
    HeldGame held;
    try {
        SaveNumbers in(fd);
        readHeader(in);
        if (const char* kind = readCity(in, false)) return {SaveVerdict::overCap, overCapWords(kind)};
        if (in.stopped() || in.refusedAny()) return {SaveVerdict::damaged, std::string("is damaged (") + damageWords(in) + ")"};
        return {SaveVerdict::whole, ""};
    } catch (const std::bad_alloc&) {
        return {SaveVerdict::outOfMemory, "needs more memory than there is"};
    }
}

// Opens the save only when it is a regular file: a pipe would block the game
// and a device never ends.
LoadResult openAndRead(const char* path, const PathTarget& target) {
    const RegularPath file = openRegularPath(path);
    if (!file.found) return result(LoadOutcome::newGame, "");
    if (!S_ISREG(file.info.st_mode))
        return result(LoadOutcome::newGame, std::string("Vilarota: ") + path + " is " + fileKindName(file.info.st_mode) +
                                                ", not a regular file; starting a new game, and s will not save there.");
    if (file.fd < 0)
        return result(LoadOutcome::newGame, std::string("Vilarota: ") + path + " can't be read (" +
                                                std::strerror(file.error) +
                                                "); starting a new game, and s will not save over it.");
    PathTarget opened = target;
    opened.info = file.info;  // the file actually read, for the backup
    LoadResult r = readSave(path, file.fd, opened);
    close(file.fd);
    return r;
}

}  // namespace

LoadResult loadGameFrom(const char* path) {
    damagedSave = DamagedSave();
    keptSave = DamagedSave();
    PathTarget target = resolvePathTarget(path);
    removeStaleTemp(target.path + ".tmp");
    removeStaleTemp(target.path + ".bak.tmp");
    LoadResult r = openAndRead(path, target);
    const std::string historyPath = historyPathFor(path);
    HistoryLoad history;
    if (r.outcome == LoadOutcome::loaded || r.outcome == LoadOutcome::damaged) {
        history = loadSavesHistory(historyPath.c_str(), CalendarMonth{game.month, game.year});
    } else if (r.outcome == LoadOutcome::newGame) {
        history = disownHistory(historyPath.c_str());
    } else {
        clearHistory();
    }
    r.historyMessage = history.message;
    r.historyScreen = history.screen;
    return r;
}

SaveCheck checkSaveFile(const char* path) {
    const RegularPath file = openRegularPath(path);
    if (!file.found) return {SaveVerdict::unreadable, std::string("can't be read (") + std::strerror(file.error) + ")"};
    if (!S_ISREG(file.info.st_mode))
        return {SaveVerdict::notRegular, std::string("is ") + fileKindName(file.info.st_mode) + ", not a regular file"};
    if (file.fd < 0) return {SaveVerdict::unreadable, std::string("can't be read (") + std::strerror(file.error) + ")"};
    const SaveCheck check = readToCheck(file.fd);
    close(file.fd);
    return check;
}

void keepBeforeFirstSave(const char* path) {
    const PathTarget target = resolvePathTarget(path);
    if (target.problem.empty() && target.exists && S_ISREG(target.info.st_mode)) {
        keptSave = DamagedSave{target.path, target.info.st_dev, target.info.st_ino};
    }
}

LoadResult loadGameFromOpenFile(int fd, const char* name) {
    damagedSave = DamagedSave();
    keptSave = DamagedSave();
    clearHistory();
    LoadResult r = fd >= 0 ? readSave(name, fd, PathTarget{}) : LoadResult{};
    return r;
}

void reportLoad(const char* path, const LoadResult& r) {
    if (!r.historyMessage.empty()) {
        std::fprintf(stderr, "%s\n", r.historyMessage.c_str());
        std::fflush(stderr);
        showMessage(r.historyScreen);
    }
    if (r.message.empty()) return;
    std::fprintf(stderr, "%s\n", r.message.c_str());
    std::fflush(stderr);
    const std::string file(path);
    if (r.outcome == LoadOutcome::damaged) {
        showMessage(file + " esta danificado: carregado o que foi possivel ler; o primeiro salvamento guarda uma copia em " +
                    file + ".bak");
    } else if (r.outcome == LoadOutcome::newGame) {
        showMessage(file + " nao pode ser lido: comecando um jogo novo, e s nao salva sobre ele");
    }
}

LoadOutcome loadGame() {
    LoadResult r = loadGameFrom(saveFileName);
    reportLoad(saveFileName, r);
    return r.outcome;
}
