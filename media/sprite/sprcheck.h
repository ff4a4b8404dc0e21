// The reader's bounds for a whole sprite file: the decoders trust offsets
// and counts, so a file is walked once when it is loaded and refused when
// any of them points past its end. A cut or damaged file in the data folder
// then ends the program with its name, never with a stray read.
#pragma once

#include <cstdint>

// nullptr when every directory entry, every sprite's data and the label
// table lie inside the len bytes; otherwise what is wrong, as a short text
// (kept in a static buffer until the next call).
const char *checktrs(const uint8_t *data, long long len);
