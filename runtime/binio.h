// Little-endian primitives that every binary game file is built from:
// integers of 8 to 64 bits, fixed point, compact integers, scrambled strings,
// raw runs, trimmed arrays, sparse arrays and terminated 16-bit lists.
//
// They work on a stream the caller has opened and will close, and read or
// write one byte at a time so the files do not depend on the machine's byte
// order. A value missing at the end of the file reads as the reader's
// default, so a cut file reads as zeros and the file's own record checks and
// checksum catch it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Set to 1 by the readers below whenever the file held more than the
// destination can take or ended where it must not:
//   - getarray: a stored count above the capacity (the rest is read past);
//   - get_string: a stored string longer than the buffer (it is cut);
//   - rdlist16: the file ends before the list's terminator.
// The primitives never write past their destination and never clear the
// flag. A file reader sets it to 0 before it starts, tests it when done and
// refuses the file with its corrupt-file message when it is 1. One flag per
// thread, so the battle thread's reads never mark the main thread's file.
extern thread_local int binreadfailed;
// Set by a reader of files from outside that must refuse a bad file rather
// than end the program (the host's merge of a player's orders): getarray
// then marks an unknown stored element width in binreadfailed and reads
// nothing, instead of stopping. 0 by default.
extern thread_local int binsoftread;

// Readers. Defaults at end of file as named; the stream stays at its end.
int rdbyte(FILE *f);                  // 0..255; 0 at end
int rdbyte_def(FILE *f, int def);     // 0..255; def at end
int rdbyte_eof(FILE *f);              // 0..255; -1 at end
int16_t rdshort(FILE *f);             // 0 at end
int16_t rdshort_def(FILE *f, int def);// def cut to 16 bits at end
int rdushort(FILE *f);                // 0..65535; 0 at end (record opener 12546)
int32_t rdint(FILE *f);               // 0 at end
int32_t rdint_def(FILE *f, int32_t def);
int64_t rdint64(FILE *f);             // 0 at end
float rdfixed(FILE *f);               // I + F / 65536, a missing part counts 0
int32_t rdcompact(FILE *f);           // -1 at end before the first byte, 0 inside an escape
void fskip(int count, FILE *f);       // forward from where the stream is

// Writers answer the number of bytes written.
int wrbyte(int value, FILE *f);
int wrshort(int value, FILE *f);
int wrint(int32_t value, FILE *f);
int wrint64(int64_t value, FILE *f);
int wrshort_be(int value, FILE *f);   // high byte first: image files only
int wrint_be(int32_t value, FILE *f); // high byte first: image files only
int wrzeros(int count, FILE *f);
int wrfixed(float value, FILE *f);    // fraction (16 bits), then floor (32 bits)
int wrcompact(int32_t value, FILE *f);// 1, 3 or 5 bytes

// Runs of `count` elements of 1, 2, 4 or 8 bytes, little-endian.
int putmany(const void *buf, int size, int count, FILE *f);
// Elements missing at end of file become 0; answers the bytes actually read.
int getmany(void *buf, int size, int count, FILE *f);

// Trimmed arrays: size byte, compact count, elements up to the last non-zero.
int putarray(const void *buf, int size, int count, FILE *f);
// Clears `capacity` elements, then reads. A stored count above the capacity
// fills the capacity, reads past the rest and sets binreadfailed.
void getarray(void *buf, int size, int capacity, FILE *f);

// Scrambled zero-terminated strings (key in runtime/scramble.h); at most
// 9999 characters.
int put_string(const char *s, FILE *f);
// Reads a whole stored string into a buffer of `cap` bytes, always
// terminated; a longer stored string is cut and sets binreadfailed.
void get_string_cap(char *buf, int cap, FILE *f);
// The buffer is always a character array, so its size bounds the read.
template <size_t N>
inline void get_string(char (&buf)[N], FILE *f)
{
    get_string_cap(buf, (int)N, f);
}
// Keeps at most cap - 1 characters (a longer string is read whole and cut,
// which is not a failure); always terminated when cap > 0.
void getnstring(char *buf, FILE *f, int cap);
// As getnstring, but answers 0 at end of file (the buffer then holds what was
// read so far, terminated) and 1 after the terminator.
int trygetnstring(char *buf, FILE *f, int cap);

// The first index from `from` up to count - 1 whose byte is not 0, count
// when none: the sparse tables of a province hold a few set bytes among
// thousands, so zeros are passed over eight at a time.
int nextnonzero(const uint8_t *buf, int count, int from);

// Sparse arrays: (compact index, value) for every non-zero element, then
// compact -1. The getters do not clear the buffer; indices at or above the
// capacity are read and dropped.
int putsparse_u8(const uint8_t *buf, int count, FILE *f);
void getsparse_u8(uint8_t *buf, int cap, FILE *f);
int putsparse_i16(const int16_t *buf, int count, FILE *f);
void getsparse_i16(int16_t *buf, int cap, FILE *f);
int putsparse_i32(const int32_t *buf, int count, FILE *f);
void getsparse_i32(int32_t *buf, int cap, FILE *f);

// Terminated 16-bit lists: values up to `count` or the first `end`, then end.
int wrlist16(const int16_t *buf, int count, int end, FILE *f);
// Stores values (the terminator too) while there is room, reads on to the
// terminator; the end of the file ends the list and sets binreadfailed.
void rdlist16(int16_t *buf, int cap, int end, FILE *f);
