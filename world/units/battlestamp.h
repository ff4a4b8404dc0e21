// The stamp of a memo kept through one battle: each entry carries the
// stamp of the battle it was kept in, and an entry answers only while its
// stamp is the running battle's. Between battles the stamp is off, which
// no entry holds.
#pragma once

#include <cstdint>

struct battlestamp {
    static constexpr uint32_t off = 0xFFFFFFFFu;
    uint32_t now = off;  // the running battle's, off none
    // The last battle's: never 0, which marks an entry never kept, nor off.
    uint32_t last = 0;

    // A new battle's stamp. True when the stamps have gone round: then the
    // caller clears every entry's stamp, so that no old entry may match.
    bool start()
    {
        const bool round = ++last == off;
        if (round) last = 1;
        now = last;
        return round;
    }
    void stop() { now = off; }
    bool kept() const { return now != off; }
};
