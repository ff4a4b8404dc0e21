// What a nation knows and sees of a province this turn.
#pragma once

#include <cstdint>

constexpr uint32_t il_sees = 0x1;          // the nation sees the province now
constexpr uint32_t il_scales = 0x80;       // its dominion scales are seen
constexpr uint32_t il_known = 0x4000;      // the province and its name are known
constexpr uint32_t il_secondname = 0x20000;  // its second name is shown

// The knowledge bits of the nation for the province. A province past the
// map stops the program ("infolevel: bad lnr").
uint32_t infolevel(int lnr, int nat);
