// The spells an independent mage knows by name, besides those of its
// research level.
#pragma once

#include <span>

// The spell names of the monster type, in the order they are learnt.
std::span<const char *const> indepspellnames(int mnr);
