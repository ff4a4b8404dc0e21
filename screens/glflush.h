// Frees every texture, display list and GPU buffer the graphics layers hold.
#pragma once

void flushopengl();
