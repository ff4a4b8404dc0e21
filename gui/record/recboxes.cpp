#include "gui/record/record.h"

// Home of the shown boxes and their items in the record: the box toolkit
// writes them here, after the frame's gui areas.
void recordboxes(std::string &) {}
