// The image cache and the background image loader.
#pragma once

// Creates the image cache's lock once.
void initimagecache();
// Starts the background loader with n worker threads (clamped to 1..4);
// logs "bgload_init: %d thread"; a second call does nothing.
void bgload_init(int n);
// Workers running (0 before bgload_init).
int bgloadthreads();
// 1 once the image cache's lock exists.
int imagecacheready();
