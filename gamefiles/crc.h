// The 16-bit checksum that ends turn files, order files and stored designs,
// so that a damaged or cut file is caught before its body is read.
#pragma once

#include <cstdint>

// The stored checksum found by the last calccrc with the trailer flag.
extern int readcrc;

// Over all n bytes; with trailer set over the first n - 2 bytes, the last two
// (low byte first) becoming readcrc. A null buffer ends the program.
int calccrc(const uint8_t *buf, int64_t n, int trailer);
// Appends the checksum of the whole file to it; answers the checksum.
int addcrc(const char *path);
// 1 when the file's last two bytes are the checksum of the bytes before.
int checkcrc(const char *path);
