// The battle log: the running text record of one battle that players read.
// Every step of the battle writes its lines here; the battle view shows the
// newest ones in a corner and the unit screens list a unit's lines after the
// battle. It lives in memory only: emptied when a battle starts, rebuilt by
// running the battle again for a replay.
//
// Levels: 1 spells cast and battle-wide events, 2 spells being prepared,
// 3 hits, effects and deaths, 4 the rolls and reasons behind each result.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int BATLOGLINES = 50000;
constexpr int BATLOGTEXT = 200;     // characters kept of a line, with the end
constexpr int BATLOGFORMAT = 1000;  // characters a line is formatted into
constexpr int BATLOGDROP = 10;      // oldest lines dropped when the log is full

struct batlogline {
    int32_t actor;  // the unit that acts, -1 none
    int32_t other;  // the unit acted upon, -1 none
    int8_t level;   // 1..4
    uint8_t detail; // written under a mark of a lower level: shown indented
    char text[BATLOGTEXT];
};

extern batlogline batloglines[BATLOGLINES];
// Index of the newest line, -1 empty. The battle thread raises it only after
// the new line is complete, so a reader that takes it once sees whole lines.
extern std::atomic<int> batlog_last;
// Where the action that set a mark began, -1 no mark, and its level.
extern int batlog_markpos;
extern int batlog_marklevel;

// Overlay settings of the battle view, kept from battle to battle: 0 basic
// (level 1), 2 standard (1-2), 3 detailed (1-3), 4 very detailed (1-4);
// and how many of the newest shown lines are scrolled past.
extern std::atomic<int> batlogshow;
extern std::atomic<int> batlogscroll;

// Appends a line written by actor about other (-1 none) at a log level 1..4.
void batlog(int actor, int other, int level, const char *fmt, ...) __attribute__((format(printf, 4, 5)));
// A battle-wide line at level 1 with no units.
void batlogf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Empties the log and forgets the scroll and the mark; once per battle.
void batlog_reset();
// An action whose summary comes after its details: lines above level will
// be moved behind the summary lines by batlog_flush.
void batlog_mark(int level);
void batlog_flush();
// Exchanges two whole lines; nothing unless both are in the log.
void batlog_swap(int a, int b);

