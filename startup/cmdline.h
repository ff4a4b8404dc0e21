// The command line: every word is handed to parseoption in order, options
// set program settings (startup/settings.h), a bare word names the game.
//
// Usage, version, the data listings and an unknown switch end the program
// while the words are still being read; start-up therefore makes its
// temporary folder only after the command line, so these exits leave
// nothing behind.
#pragma once

#include <cstdio>

// One option word, or the argument an option is waiting for. May end the
// process (usage, version, listings, unknown switch, refused values).
void parseoption(const char *word);

// Feeds argv[1..argc-1] to the parser: "--word" whole, "-abc" letter by
// letter as "-a" "-b" "-c", any other word as a pending argument or else as
// the game name (31 characters kept, the last one wins).
void feedcommandline(int argc, char **argv);

// What follows the last word, before anything reads the settings: batch
// roads without a window run silent, --fastgrx picks the simple graphics,
// and a game name that could not be a game folder is refused.
void cmdlinefixups();

// feedcommandline and cmdlinefixups together; 0 when the program goes on.
int parsecommandline(int argc, char **argv);

// Back to the state before any word was read: built-in settings, debug level
// 0, logging to the console, empty mod list, no option waiting. For tests
// and for a second parse in the same process.
void resetcmdline();

// 1 while an option waits for an argument.
int cmdlinepending();

void writeusage(std::FILE *f);
[[noreturn]] void printusage();    // usage text, exit code 0
[[noreturn]] void printversion();  // version lines, exit code 0
