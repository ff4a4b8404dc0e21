// Disciple nations: members of another nation's team.
#pragma once

// 1 when the nation is 0 or more and its kingdom follows another nation's
// lead (its `nationnr` is not its own number).
int isdisciple(int nation);
