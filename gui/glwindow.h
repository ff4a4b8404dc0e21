// The window and its OpenGL context.
#pragma once

// Deletes the context, closes the window and shuts the window library down.
// Safe when no window was ever opened.
void opengl_deinit();
