// The sound device and the sound-sample buffers.
#pragma once

// Closes the audio device and frees the sample buffers. Safe when sound was
// never opened.
void sound_deinit();
