// Terminated byte strings in fixed-size buffers: bounded copies, character
// classes, trimming, field extraction and in-place edits.
//
// A buffer is a pointer and a size n in bytes, terminator included. Every
// bounded call writes at most n bytes and leaves the buffer terminated; a
// text that does not fit keeps its first n - 1 characters. Everything works
// on single bytes: letters are ASCII a-z and A-Z, digits 0-9, and bytes
// 0x80..0xFF are neither.
#pragma once

// The bounded copy and append (mystrcpy, mystrcat) live with the platform
// helpers; everything here builds on them.
#include "runtime/platform.h"

#include <cstddef>
#include <cstring>
#include <string_view>

// A name into a fixed field of a data row: cut to fit, and the rest of the
// field zeroed, so a row compares and saves the same whatever it held before.
template <std::size_t N>
void putname(char (&dst)[N], std::string_view src)
{
    std::size_t n = src.size() < N - 1 ? src.size() : N - 1;
    std::memcpy(dst, src.data(), n);
    std::memset(dst + n, 0, N - n);
}

// Comparisons and characters. strcmp2 and strcasecmp2 answer -1, 0 or 1 and
// compare bytes as signed chars, so bytes 0x80..0xFF order first.
int strcmp2(const char *a, const char *b);
int strcasecmp2(const char *a, const char *b);
int endswithnocase(const char *s, const char *suffix);
int isletter(int c);
int isdigitchar(int c);
int isspacechar(int c);  // space and the codes 9 to 13
int hasletter(const char *s);
int lowerchar(int c);
int upperchar(int c);
int countchar(const char *s, int c);

// Trimming in place. White space here is exactly space, tab, LF and CR.
void rtrim(char *s);
void chomp(char *s);
void trim(char *s);
void dropfirstword(char *s);
void dropfirstchar(char *s);
int droplastchar(char *s);  // the former length

// Extraction. copyquoted, copyfield, copybetween and getfield empty their
// output first when n is positive; null texts answer 0.
void copyorterm(char *out, const char *src, int n);
int copyquoted(char *out, const char *s, int n);
int copyfield(char *out, char *s, int n, int open, int close, int remove);
int copybetween(char *out, const char *s, int n, const char *open, const char *close, int k);
int getfield(const char *s, int sep, int k, char *out, int n);
int splitstr(const char *s, const char *sep, char *out1, int n1, char *out2, int n2);
// First position p, max(start, 0) <= p < end and p <= limit, where the
// pattern matches; '?' matches any character, '#' any digit. -1 for none.
int findpattern(const char *s, int end, int start, int limit, const char *pat);

// In-place edits. A size of -1 for delchar/delchars means unbounded.
void delchar(char *s, int size, int pos);
void delchars(char *s, int size, int pos, int count);
void insertstr(char *s, int size, const char *text, int pos);
void replacestr(char *s, int size, const char *old, const char *nw);
int removechar(char *s, int c);
int replacechar(char *s, int from, int to);
int cutthrough(char *s, int size, int c);
int fromdigit(char *s, int size);
int cutat(char *s, int size, int c);
void strcatpos(char *s, const char *ending);

// Formatted building. spf puts the text in front of the buffer's contents;
// spfn appends printf-style output; both bounded by size.
void spf(char *buf, const char *text, int size);
void spfn(char *buf, int size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
