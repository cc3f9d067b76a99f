#include "world/history.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_path.h"
#include "platform/file_replace.h"
#include "platform/rename_over.h"
#include "platform/regular_file.h"
#include "world/calendar.h"
#include "world/game_state.h"
#include "world/messages.h"

const char* const historyHeader = "month,year,money,population,residences,commerces,industries";

namespace {

std::vector<MonthRecord> history;

// The file the last load refused, moved to ".bak" before the next save
// writes over it. Known by its resolved path and inode, so a save to another
// file, or a file put in its place since, is not moved.
struct RefusedFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};
RefusedFile refusedFile;

bool isRefusedFile(const PathTarget& t) {
    return !refusedFile.path.empty() && t.exists && t.path == refusedFile.path &&
           t.info.st_dev == refusedFile.device && t.info.st_ino == refusedFile.inode;
}

}  // namespace

const std::vector<MonthRecord>& cityHistory() { return history; }

void recordMonthEnd() {
    if (history.size() >= maxHistoryMonths) history.erase(history.begin());
    history.push_back(MonthRecord{game.month, game.year, game.money, game.population, game.residenceCount,
                                  game.commerceCount, game.industryCount});
}

void clearHistory() {
    std::vector<MonthRecord>().swap(history);
    refusedFile = RefusedFile();
}

std::string historyPathFor(const std::string& savePath) {
    static const std::string extension = ".pxo";
    std::string base = savePath;
    if (base.size() >= extension.size() && base.compare(base.size() - extension.size(), extension.size(), extension) == 0)
        base.resize(base.size() - extension.size());
    return base + ".historico.csv";
}

// ---------------------------------------------------------------- writing

namespace {

// "%.17g" gives back every finite double bit for bit through strtod.
bool writeHistory(std::FILE* f) {
    std::fprintf(f, "%s\n", historyHeader);
    for (const MonthRecord& r : history)
        std::fprintf(f, "%d,%d,%.17g,%.17g,%d,%d,%d\n", r.month, r.year, r.money, r.population, r.residences,
                     r.commerces, r.industries);
    return true;
}

bool historySaveFailed(const char* path, const std::string& why) {
    std::fprintf(stderr, "Vilarota: could not save the city's history to %s: %s\n", path, why.c_str());
    std::fflush(stderr);
    return false;
}

// Moves the file at `target` to ".bak", or says why it can't in one line.
bool moveAside(const char* path, const PathTarget& target) {
    const std::string backup = target.path + ".bak";
    PathTarget backupTarget = pathTargetHere(backup);
    if (!backupTarget.problem.empty())
        return historySaveFailed(path, "the file there cannot be kept as " + backup + ": " + backupTarget.problem);
    if (!renameOver(target.path.c_str(), backup.c_str()))
        return historySaveFailed(path, "the file there cannot be kept as " + backup + ": " + std::strerror(errno));
    refusedFile = RefusedFile();
    return true;
}

}  // namespace

bool setAsideHistoryOfNoSave(const char* path) {
    const PathTarget target = pathTargetHere(path);
    if (!target.problem.empty() || !target.exists) return true;  // nothing to keep; saveHistoryTo says any problem
    if (!isRefusedFile(target)) {
        // Not refused at the start (the game came from another file): said now.
        std::fprintf(stderr, "Vilarota: %s lay beside no save; it is kept as %s.bak\n", path, target.path.c_str());
        std::fflush(stderr);
        showMessage(std::string(path) + " nao tinha jogo salvo ao lado: fica guardado como " + path + ".bak");
    }
    return moveAside(path, target);
}

// A history is the game's own file: a link in its place or in its
// backup's is never written through.
bool saveHistoryTo(const char* path) {
    PathTarget target = saveTarget(path, false);
    if (!target.problem.empty()) return historySaveFailed(path, target.problem);
    if (isRefusedFile(target) && !moveAside(path, target)) return false;
    errno = 0;
    if (!replaceFile(target, writeHistory)) return historySaveFailed(path, std::strerror(errno));
    return true;
}

// ---------------------------------------------------------------- reading

namespace {

const char* const fieldNames[7] = {"month", "year", "money", "population", "residences", "commerces", "industries"};

// A whole number written as "%d": an optional minus and digits, nothing else.
bool parseInt(const char* begin, const char* end, int& out) {
    const char* p = begin;
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (p == end || end - p > 10) return false;
    long long value = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// A finite number taking the whole field; strtod reads back "%.17g" exactly.
bool parseDouble(const char* begin, const char* end, double& out) {
    char word[64];
    std::size_t length = static_cast<std::size_t>(end - begin);
    if (length == 0 || length >= sizeof word) return false;
    std::memcpy(word, begin, length);
    word[length] = '\0';
    if (word[0] == ' ' || word[0] == '\t') return false;
    char* stop = nullptr;
    double value = std::strtod(word, &stop);
    if (stop != word + length || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Reads one data line into `r`, or says what is wrong with it.
std::string parseRow(const char* begin, const char* end, MonthRecord& r) {
    const char* fields[8];
    const char* ends[8];
    int count = 0;
    const char* start = begin;
    for (const char* p = begin;; ++p) {
        if (p == end || *p == ',') {
            if (count < 8) {
                fields[count] = start;
                ends[count] = p;
            }
            ++count;
            start = p + 1;
            if (p == end) break;
        }
    }
    if (count != 7)
        return "it has " + std::to_string(count) + (count == 1 ? " field" : " fields") + " where 7 were expected";
    int* whole[7] = {&r.month, &r.year, nullptr, nullptr, &r.residences, &r.commerces, &r.industries};
    double* real[7] = {nullptr, nullptr, &r.money, &r.population, nullptr, nullptr, nullptr};
    for (int i = 0; i < 7; ++i) {
        if (whole[i] && !parseInt(fields[i], ends[i], *whole[i]))
            return std::string("the ") + fieldNames[i] + " is not a whole number";
        if (real[i] && !parseDouble(fields[i], ends[i], *real[i]))
            return std::string("the ") + fieldNames[i] + " is not a finite number";
    }
    if (r.month < 1 || r.month > 12) return "the month is not from 1 to 12";
    if (r.year < 0) return "the year is negative";
    if (r.population < 0) return "the population is negative";
    if (r.residences < 0 || r.commerces < 0 || r.industries < 0) return "a building count is negative";
    return "";
}

// Parses the whole text; says what is wrong, or fills `rows`.
// Sets `tooMany` instead when the file holds more months than a history keeps.
std::string parseHistory(const std::string& text, std::vector<MonthRecord>& rows, bool& tooMany) {
    std::size_t at = 0;
    std::size_t lineNumber = 0;
    while (at < text.size()) {
        std::size_t newline = text.find('\n', at);
        std::size_t lineEnd = newline == std::string::npos ? text.size() : newline;
        std::size_t next = newline == std::string::npos ? text.size() : newline + 1;
        if (lineEnd > at && text[lineEnd - 1] == '\r') --lineEnd;  // CRLF
        ++lineNumber;
        const char* begin = text.data() + at;
        const char* end = text.data() + lineEnd;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            if (std::string(begin, end) != historyHeader) return where + "it is not the header " + historyHeader;
        } else {
            if (rows.size() == maxHistoryMonths) {
                tooMany = true;
                return "";
            }
            MonthRecord r{};
            std::string wrong = parseRow(begin, end, r);
            if (!wrong.empty()) return where + wrong;
            rows.push_back(r);
        }
        at = next;
    }
    if (lineNumber == 0) return "it is empty, without even its header";
    return "";
}

// "03/2031", as the graph labels a month.
std::string monthName(CalendarMonth m) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d/%d", m.month, m.year);
    return text;
}

CalendarMonth monthOf(const MonthRecord& r) { return CalendarMonth{r.month, r.year}; }

bool sameMonth(CalendarMonth a, CalendarMonth b) { return a.month == b.month && a.year == b.year; }

// Why the rows can't be the month ends of the save's city, or "": the game
// writes a row at every month end and the history beside every save, so each
// row is the month after the one before it, and the last is the save's month.
std::string foreignRows(const std::vector<MonthRecord>& rows, CalendarMonth save) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CalendarMonth expected = monthAfter(monthOf(rows[i - 1]));
        if (!sameMonth(monthOf(rows[i]), expected))
            return "line " + std::to_string(i + 2) + ": " + monthName(monthOf(rows[i])) + " does not follow " +
                   monthName(monthOf(rows[i - 1]));
    }
    if (!rows.empty() && !sameMonth(monthOf(rows.back()), save))
        return "it ends in " + monthName(monthOf(rows.back())) + ", and the save is in " + monthName(save);
    return "";
}

HistoryLoad outcome(HistoryOutcome o, const std::string& message, const std::string& screen) {
    return HistoryLoad{o, message, screen};
}

// A regular file that is refused is kept: the next save moves it to ".bak".
HistoryLoad refuseKept(const char* path, const PathTarget& target, const struct stat& s, const std::string& why,
                       const std::string& screenWhy = "foi recusado") {
    refusedFile = RefusedFile{target.path, s.st_dev, s.st_ino};
    return outcome(HistoryOutcome::refused,
                   std::string("Vilarota: ") + path + " " + why + "; the graph starts now, and the file is kept as " +
                       target.path + ".bak",
                   std::string(path) + " " + screenWhy + ": o grafico comeca agora, e o arquivo fica guardado como " +
                       path + ".bak");
}

// A file that is refused and will not be written over: `after` says what
// becomes of the history, on the console and on the screen.
HistoryLoad refuseUnwritten(const char* path, const std::string& why, const std::string& after,
                            const std::string& screenWhy, const std::string& screenAfter) {
    return outcome(HistoryOutcome::refused,
                   std::string("Vilarota: ") + path + " " + why + "; the graph starts now" + after,
                   std::string(path) + " " + screenWhy + ": o grafico comeca agora" + screenAfter);
}

// Reads the file at `path`; with `save`, rows that are not that save's
// city's are refused as well.
HistoryLoad loadHistory(const char* path, const CalendarMonth* save) {
    clearHistory();
    PathTarget target = pathTargetHere(path);
    removeStaleTemp(target.path + ".tmp");
    const RegularPath file = openRegularPath(path, false);
    if (!file.found) {
        if (file.error == ENOENT) return outcome(HistoryOutcome::missing, "", "");
        return refuseUnwritten(path, std::string("can't be reached (") + std::strerror(file.error) + ")", "",
                               "nao pode ser lido", "");
    }
    const struct stat& s = file.info;
    const int fd = file.fd;
    if (!S_ISREG(s.st_mode))
        return refuseUnwritten(path, std::string("is ") + fileKindName(s.st_mode) + ", not a regular file",
                               ", and the history will not be saved there", "nao e um arquivo comum",
                               ", e o historico nao sera salvo ali");
    if (fd < 0)
        return refuseUnwritten(path, std::string("can't be read (") + std::strerror(file.error) + ")",
                               ", and the history will not be saved over it", "nao pode ser lido",
                               ", e o historico nao sera salvo sobre ele");
    std::string text;
    bool read = false;
    try {
        // One byte beyond the cap, so a file that grew past it is known
        // without reading it all.
        if (static_cast<std::size_t>(s.st_size) <= maxHistoryBytes) read = readUpTo(fd, maxHistoryBytes + 1, text);
    } catch (const std::bad_alloc&) {
        close(fd);
        return refuseKept(path, target, s, "can't be read into memory");
    }
    const int readError = errno;
    close(fd);
    if (static_cast<std::size_t>(s.st_size) > maxHistoryBytes || text.size() > maxHistoryBytes)
        return refuseKept(path, target, s, "is larger than " + std::to_string(maxHistoryBytes >> 20) + " MB");
    if (!read)
        return refuseKept(path, target, s, std::string("can't be read (") + std::strerror(readError) + ")");
    std::vector<MonthRecord> rows;
    std::string wrong;
    bool tooMany = false;
    try {
        wrong = parseHistory(text, rows, tooMany);
    } catch (const std::bad_alloc&) {
        return refuseKept(path, target, s, "does not fit in memory");
    }
    if (tooMany)
        return refuseKept(path, target, s, "holds more than " + std::to_string(maxHistoryMonths) +
                                               " months, the most a history keeps");
    if (!wrong.empty()) return refuseKept(path, target, s, "is damaged (" + wrong + ")");
    if (save) {
        const std::string foreign = foreignRows(rows, *save);
        if (!foreign.empty())
            return refuseKept(path, target, s, "is not the history of this save's city (" + foreign + ")",
                              "nao e o historico deste jogo");
    }
    history.swap(rows);
    return outcome(HistoryOutcome::loaded, "", "");
}

}  // namespace

HistoryLoad loadHistoryFrom(const char* path) { return loadHistory(path, nullptr); }

HistoryLoad loadSavesHistory(const char* path, CalendarMonth save) { return loadHistory(path, &save); }

HistoryLoad disownHistory(const char* path) {
    clearHistory();
    const PathTarget target = pathTargetHere(path);  // a link there is left alone
    if (!target.problem.empty() || !target.exists) return outcome(HistoryOutcome::missing, "", "");
    removeStaleTemp(target.path + ".tmp");
    return refuseKept(path, target, target.info, "has no save beside it", "nao tem jogo salvo ao lado");
}

namespace {
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(clearHistory);
}  // namespace
