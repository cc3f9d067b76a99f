// The city over time: one row at every month end since the city was founded
// (money, population and the three building counts), kept beside the save in
// "<save without .pxo>.historico.csv". The file is written safely (temporary
// file, then rename) and read strictly: a file that can't be trusted, or
// that is not the save's own city's, is refused whole, the graph starts
// afresh, and the refused file is moved to ".bak" before the history is next
// written over it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "world/calendar.h"

struct MonthRecord {
    int month;  // the calendar after the month ended, as the game shows it
    int year;
    double money;
    double population;
    int residences;
    int commerces;
    int industries;
};

// The most months a history holds, in memory and in its file; once full, a
// new month end drops the oldest row. A file with more rows is refused.
constexpr std::size_t maxHistoryMonths = 100000;
// The most bytes read from a history file; a larger file is refused.
constexpr std::size_t maxHistoryBytes = std::size_t(16) << 20;

extern const char* const historyHeader;  // "month,year,money,..." without the newline

const std::vector<MonthRecord>& cityHistory();
// Appends a row from the game state (called at every month end).
void recordMonthEnd();
// Forgets every row, and any refused file waiting for its ".bak".
void clearHistory();

// "Jogo_Salvo.pxo" -> "Jogo_Salvo.historico.csv"; a path without ".pxo" at
// its end gets ".historico.csv" appended.
std::string historyPathFor(const std::string& savePath);

enum class HistoryOutcome {
    missing,  // no file: the history starts empty
    loaded,
    refused,  // not read (damaged, too large, another city's, not a regular file, unreadable): the history starts empty
};

struct HistoryLoad {
    HistoryOutcome outcome = HistoryOutcome::missing;
    std::string message;  // one console line (no newline), empty when there is nothing to say
    std::string screen;   // the same for the message line, in the game's words
};

// Writes the history as CSV. A file refused by the last load is first moved
// to "<file>.bak". A failure prints one line saying why and returns false.
bool saveHistoryTo(const char* path);
// Called when a save is written where none was: a history already at `path`
// belongs to no save, so it is moved to "<file>.bak" (said in one line unless
// the load said so) instead of being written over. False, with one line
// saying why, when it can't be moved: the history must not be saved there.
bool setAsideHistoryOfNoSave(const char* path);
// Replaces the history with the file's rows, or with nothing when the file is
// missing or refused. Never blocks on a pipe or a device.
HistoryLoad loadHistoryFrom(const char* path);
// The same for the history beside a save just loaded, whose month is `save`.
// Rows that can't be that city's month ends are refused: each row must be
// the month after the row before it, and the last must be the save's month
// (the game writes the history with every save, so they end together).
HistoryLoad loadSavesHistory(const char* path, CalendarMonth save);
// A history with no save beside it (a new game): the history starts empty,
// and a regular file there is refused, to be moved to ".bak" by the next save.
HistoryLoad disownHistory(const char* path);
