/*
 * Registers a sound shutdown step during static initialisation; the step does nothing.
 */
#include "media/sound.h"

#include "runtime/exit.h"

void sound_deinit() {}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::sound, sound_deinit), true);
}
