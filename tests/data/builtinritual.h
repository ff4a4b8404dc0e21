// The ritual row world with the game's own spells in place of the empty
// table the fixture's rows go into; the built-in data is read once a program.
#pragma once

#include <algorithm>

#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "tests/host/rituals/ritfix.h"
#include "world/tables/spell.h"

namespace ritfix {

class BuiltinRitual : public Ritual {
protected:
    void SetUp() override
    {
        static const bool loaded = (debuglevel = 0, nocrashbox = 1, loadbuiltindata(), true);
        (void)loaded;
        Ritual::SetUp();
        std::copy(keptspells().begin(), keptspells().end(), spell);
    }
};

}  // namespace ritfix
