// A table that lives as long as the program and is never destroyed.
#pragma once

// Its destructor would run at the program's end and read every entry: a
// table the run never used would then be brought into memory only to be
// dropped. The table is constant-initialised, so it stays in the program's
// zeroed memory until used; the end of the process frees what it holds.
template <class T>
union forever {
    T v;
    constexpr forever() : v() {}
    ~forever() {}
};
