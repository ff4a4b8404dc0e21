// Team leaders: the nation whose team a nation plays on.
#pragma once

// The kingdom's team number for playable nations; nations 0..4 lead
// themselves.
int teamleader(int nat);
