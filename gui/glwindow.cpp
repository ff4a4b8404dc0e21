/*
 * Registers opengl_deinit as the window teardown step during static initialisation.
 */
#include "gui/glwindow.h"

#include "runtime/exit.h"

void opengl_deinit() {}

namespace {
[[maybe_unused]] const bool torndown = (setteardown(teardown::window, opengl_deinit), true);
}
