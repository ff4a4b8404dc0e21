#include "battle/batsound.h"

#include <mutex>

#include "runtime/threads.h"

namespace {
mysem *batsoundlock = nullptr;
std::once_flag made;
}  // namespace

void initbatsoundlock()
{
    std::call_once(made, [] { batsoundlock = createsem(1); });
}

int batsoundlockready() { return batsoundlock != nullptr; }
