// Changing the flags of a border between two provinces. A border is one
// thing seen from two sides, so its flags are always changed on both.
#pragma once

// ORs flag (the borderflag bits) into the link a -> b and the link b -> a.
// Answers 1 when both provinces list each other, 0 (changing nothing) when
// either link is missing or a number is below 1. A number past the province
// table stops the program.
int setborderflag(int a, int b, int flag);
// Clears the bits of flag on both sides, with the same answers.
int clearborderflag(int a, int b, int flag);
