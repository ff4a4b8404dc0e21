// State of the event engine that the world reset empties.
#pragma once

extern int highesteventlog;  // highest entry of this turn's fired events, -1 none
