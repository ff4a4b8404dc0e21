// Graphics drivers known to cause problems: the window layer asks once its
// GL context is up, and the start road warns the player about such a driver.
#pragma once

// 1 when the driver named by GL's vendor, renderer and version strings (any
// may be null) is one known to cause problems. On this platform the game
// knows of none: the answer is 0 unless a test puts its own answer in the
// hook.
int problemdriver(const char *vendor, const char *renderer, const char *version);

// Null: the platform's own answer.
extern int (*problemdriverhook)(const char *vendor, const char *renderer, const char *version);
