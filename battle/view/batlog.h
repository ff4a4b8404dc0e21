// The battle log: the running text record of one battle that players read.
#pragma once

// Appends a line written by actor about other (-1 none) at a log level 1..4.
void batlog(int actor, int other, int level, const char *fmt, ...) __attribute__((format(printf, 4, 5)));
