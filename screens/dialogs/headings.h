// The heading that opens a section of a menu's box.
#pragma once

#include "gui/dialogs/prompts.h"

// Opens a section with the heading at its top; the caller adds the lines
// and closes the section with endsubbox.
void guiheading(const char *fmt, ...) VRN_PFMT(1, 2);
// The same with a tooltip on the heading.
void guiheadingtip(const char *heading, const char *fmt, ...) VRN_PFMT(2, 3);
