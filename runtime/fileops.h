// Plain file operations for everything that is not a game-record file:
// copies and moves, folders, whole small files, small value files, line
// readers, existence and size queries, and searching a file for a text.
//
// Two kinds of failure: reading or writing a file the program needs ends the
// program with a message naming the function; copies, moves, probes and
// queries answer a code and never end it.
#pragma once

#include <cstdint>
#include <cstdio>

// Copies source to target. Bytes copied, or -1 (source unreadable),
// -2 (target cannot be created, or is the source itself), -3 (a write fell
// short or the source could not be read to its end; the partial target is
// deleted).
int64_t copyfile(const char *source, const char *target);
// 1 when at least one byte was copied and the source deleted; 0 otherwise.
// An empty source leaves an empty target and stays itself.
int movefile(const char *source, const char *target);
// 0 when the folder exists already, 1 when it (and missing parents) was
// created, -1 when it could not be created.
int mkdirs(const char *path);
int mkdirsf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Creates the folder that is to hold the formatted file path; 0 when there is
// nothing to create, else as mkdirs.
int mkfiledir(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Writes n bytes as the file's whole content, through openreplace: the count
// written, -1 when the file cannot be created, -2 when fewer bytes were
// written (the old file then stays as it was).
int trysavefile(const char *path, const void *data, int64_t n);
// As trysavefile; a failure ends the program.
int savefile(const char *path, const void *data, int64_t n);
int savefilestr(const char *path, const char *text);
int trysavefilestr(const char *path, const char *text);
// Appends through openappend; a file that cannot be opened or written whole
// ends the program.
void appendfile(const char *path, const void *data, int64_t n);
// An empty text leaves the file alone (a missing file is not created).
void appendfilestr(const char *path, const char *text);
// Small value files: the value alone, little-endian, 8 or 4 bytes; written
// through openreplace.
void putsmallfile(const char *path, int64_t value);
void putsmallfile4(const char *path, int32_t value);
// Reading; a file that cannot be opened ends the program.
int loadfilebuf(const char *path, void *buf, int n);
int loadfileat(const char *path, int64_t offset, int n, void *buf);
// buf must hold 1000 bytes; keeps at most 999 characters, line ends cut.
void loadsmalltext(const char *path, char *buf);
void loadtext(const char *path, char *buf, int n);
// A file shorter than the value reads as 0.
int64_t getsmallfile(const char *path);
int32_t getsmallfile4(const char *path);

// One line up to and including '\n'; stores at most n - 1 bytes, always
// terminated, trailing white space cut. Returns the bytes consumed (the
// newline included), 0 at the end of the stream.
int freadline(FILE *f, char *buf, int n);
// As freadline, but the line is kept as read (its newline too when it fits).
int freadline_raw(FILE *f, char *buf, int n);
// The last non-empty line among the last 999 bytes of the file; the bytes
// read, 0 when the file is missing, empty or holds only newlines.
int lastline(const char *path, char *buf, int n);

// Syncs the folder that holds path, so that a file just created or renamed
// there (written under a temporary name, synced, then renamed over the old
// one) is still there, under its name, after a power loss. 0 when done, -1
// when the folder cannot be opened or synced.
int syncfolderof(const char *path);

// Game, map, mod and save folders are filled by players and admins: a FIFO,
// a device or a folder may stand where a file is looked for. The openers
// below refuse anything but a regular file at once, and never wait on one.
//
// 1 for a regular file, 0 when nothing is there (or it cannot be looked at),
// -1 for something that is no regular file.
int regularfile(const char *path);
// Opens a regular file for reading; nullptr when it is missing, unreadable or
// no regular file (errno EINVAL then, and a log line naming it).
FILE *openregular(const char *path);

// Writing a file in place: the bytes go to "<path>.tmp" (created afresh,
// a link there removed, never followed) and take the file's name only when
// whole, so a link standing at the name is replaced, never written through,
// and a full disk leaves the old file as it was. temp must hold n bytes.
FILE *openreplace(const char *path, char *temp, int n);
// Flushes, syncs and closes the stream and renames temp over path: 0 when
// done; -1 when any of it failed (temp is removed, path is as it was).
int closereplace(FILE *f, const char *temp, const char *path);

// Opens a file for appending (a log kept in a folder that others fill):
// created when missing; a link, FIFO or device standing at the name is
// removed and a fresh file made in its place, never written through or
// waited on. nullptr when it cannot be opened (a folder at the name).
FILE *openappend(const char *path);

// An output file written under a temporary name and renamed into place when
// whole (commit), so a link planted at the name is replaced, never written
// through, and a failed write leaves the old file: the temporary file goes
// when the guard is left uncommitted.
struct replacedfile {
    FILE *f = nullptr;
    char temp[8192] = {};
    const char *path = nullptr;
    explicit replacedfile(const char *p) : path(p) { f = openreplace(p, temp, sizeof temp); }
    // 0 when the file took its name.
    int commit()
    {
        FILE *h = f;
        f = nullptr;
        return closereplace(h, temp, path);
    }
    ~replacedfile();
    replacedfile(const replacedfile &) = delete;
    replacedfile &operator=(const replacedfile &) = delete;
};

// A regular file only: a FIFO or a folder under the name is no file.
int fileexists(const char *path);
int fileexistsf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int direxists(const char *path);
int direxistsf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Sizes are 32-bit; 0 when the file cannot be queried or is no regular file.
int filesize(const char *path);
int filesizef(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Modification time in seconds since 1970, 0 when the file cannot be queried.
int64_t filetime(const char *path);
int filetimetext(const char *path, char *buf, int n);
int abspath(const char *path, char *buf, int n);

// Reads the stream to just past the next occurrence of the text: 1 when
// found, 0 at the end of the stream or for an empty text.
int fskipto(FILE *f, const char *text);
// 1 when the text occurs in the file, 0 when not, -1 when it cannot be opened.
int filecontains(const char *path, const char *text);
// Replaces every occurrence of old by new and writes the file back; 1.
int replaceinfile(const char *path, const char *old, const char *nw);
