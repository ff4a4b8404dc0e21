// The thin layer between the game and the operating system: the
// millisecond clock and sleeping, byte order of the big-endian sprite and
// image formats, child processes, numbered folder listings and bounded
// string helpers.
#pragma once

#include <cstddef>

#include <cstdint>
#include <cstdio>

// Clock. ticks counts milliseconds from the origin that mathinit sets
// through settickorigin; before that it answers the raw tick count.
void settickorigin();
int ticks();
int ticks5();              // ticks / 5
int clockms();             // processor time of the process in ms, -1 on failure
void mysleep(int ms);      // 0 or less only yields the processor
// Asks the kernel to back a large table with huge pages before it is first
// touched; only the 2 MB-aligned inside of the range is advised. A hint:
// nothing changes where the kernel does not take it.
void usehugepages(void *p, size_t size);
// The opposite hint, for a table of which only scattered pages are written
// and which is cleared by its written pages: every whole page of the range
// stays a small page.
void usesmallpages(void *p, size_t size);
// The program's tables are zero-initialised globals of several hundred
// megabytes of which a few dozen are ever touched, mostly whole rows in
// long runs. Asking huge pages for all of them before anything touches
// them turns thousands of page faults into a few dozen. It must run
// before the first touch of a 2 MB stretch, or that stretch keeps small
// pages: the program calls it from a constructor that runs first.
void hugetables();

// Byte order.
void putle16(unsigned char *p, int v);
void putle32(unsigned char *p, int v);
void putbe16(unsigned char *p, int v);
void putbe24(unsigned char *p, int v);
void putbe32(unsigned char *p, int v);
unsigned getle16(const unsigned char *p);
unsigned getle32(const unsigned char *p);
unsigned getbe16(const unsigned char *p);
unsigned getbe24(const unsigned char *p);
unsigned getbe32(const unsigned char *p);
uint32_t swap32(uint32_t v);
uint16_t swap16(uint16_t v);
uint16_t swap16b(uint16_t v);
uint32_t le32(uint32_t v);
uint16_t le16(uint32_t v);
int rol10(int v);
int rol16(int v);
uint32_t rol32(uint32_t v);
int bittest(int v, int n);

// Processes. popenread runs a fixed command of the game (words separated by
// blanks, never through a shell) and reads its output; -1 when it cannot be
// started.
int popenread(const char *cmd, char *buf, int size, int lines);
int myfork();              // fork: the child's pid, 0 in the child, -1 on failure
int mywait(int pid);       // reaps that child: its exit status, -1 on failure

// Folder listings: handles 10..109, 0 when refused.
int opendirh(const char *folder);
int return1(int h);
const char *readdirh(int h);  // next name, null at the end or for a bad handle
int closedirh(int h);

// Strings.
void mystrcpy(char *dst, const char *src, int size);
void mystrcat(char *dst, const char *src, int size);
int mystrncasecmp(const char *a, const char *b, int n);
int mystrcasecmp(const char *a, const char *b);
const char *strfind(const char *text, const char *pat);
int wildmatch(const char *text, int len, const char *pat);
int readbyte(FILE *f);
void fillshorts(short *a, int v, int count);
void swapshort(short *a, short *b);
void swapint(int *a, int *b);
void swapfloat(float *a, float *b);
