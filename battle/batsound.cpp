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

void batsound(int, int, int, int) {}
void batambient() {}
int soundpan(int) { return 128; }
int bv_soundvol(int, int) { return 0; }
float soundpitch(int) { return 1.0f; }
void clearbatsounds() {}
int batsoundswaiting() { return 0; }
int batsoundhighest() { return -1; }
