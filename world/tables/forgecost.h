// The gem price of forging a magic item.
#pragma once

// Base gem costs of the item's two paths (cost2 is 0 without a second path)
// before any forge bonus; answers their sum. Either out pointer may be null.
int forgecost(int inr, int *cost1, int *cost2);
