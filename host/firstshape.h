// A unit that took another form returns to its first shape.
#pragma once

void firstshapereturn(int unr);
