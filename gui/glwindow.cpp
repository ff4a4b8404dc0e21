#include "gui/glwindow.h"

void opengl_deinit() {}
