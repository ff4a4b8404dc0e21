#include "media/sound.h"

void sound_deinit() {}
