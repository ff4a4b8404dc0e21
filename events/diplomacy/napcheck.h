// Orders that break a non-aggression pact.
#pragma once

// The nation's commanders whose orders break a pact. mode 0 only counts;
// mode 1 cancels those orders (a ritual with its refunds); mode 2 raises
// the war level between the nation and the nation wronged to 5.
int napviolation(int nation, int mode);
