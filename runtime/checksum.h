// Content checksums and the name hash. The checksum crosses the network
// (clients and servers compare files by checksum and size), so every build
// must give the same value for the same bytes. Neither digest is meant to
// resist tampering.
#pragma once

#include <cstdint>

// Rolling 32-bit checksum of n bytes; 0 for no bytes (n <= 0).
uint32_t checksum(const void *buf, int64_t n);
// checksum of the text without its terminator.
uint32_t strchecksum(const char *text);
// checksum of a whole file; a missing, empty or unreadable file ends the
// program (callers test fileexists first when a missing file is normal).
uint32_t filechecksum(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Name hash for the texture cache. strhash takes the characters as signed
// bytes, bufhash takes raw bytes as unsigned; they differ on bytes >= 0x80.
uint32_t strhash(const char *text);
uint32_t bufhash(const void *buf, int n);
