// The text column mode: consecutive text items fill n columns of a fixed
// width, the line ending after every n texts. The text items read the mode
// (textcolumns); these are its switches. A new box does not end it.
#pragma once

// n columns of the width from column 0, every column left-aligned.
void setcolumns(int n, float width);
// The same with the odd columns (1, 3, ...) ending 12 units before the next.
void setcolumnsalt(int n, float width);
// Back to one column: the current line ended, newline mode on.
void endcolumns();
