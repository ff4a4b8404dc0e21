// The record's own printf: a record of a full screen writes thousands of
// lines of numbers a frame, and the C library's float printing made the
// recording cost many times the screen it records. The formats the record
// uses (%d, %s, %.Nf and %%) are written here directly, byte for byte as
// printf writes them; any other format goes through vsnprintf.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// As vsnprintf: at most size - 1 characters and an ending 0; the length the
// whole text has.
int recvformat(char *out, size_t size, const char *fmt, va_list ap);
int recformat(char *out, size_t size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// Appends the formatted text to the string, uncut (for the record's own
// lines of numbers and short names).
void recvappend(std::string &out, const char *fmt, va_list ap);
void recappend(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// Forgets the box items' kept lines (the record's own; forgetrecordlines
// forgets these and the areas').
void forgetitemlines();
