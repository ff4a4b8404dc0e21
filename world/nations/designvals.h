// Values of a pretender design that the world rules share with the design
// rules: the costless value of each dominion scale and the rising price of
// dominion steps.
#pragma once

// The default value of scale s (0..5) for the nation and chassis: the
// nation's scale shift n (640 + s) against the chassis's own (1005 + s);
// opposite signs give -n - c, else minus the larger in magnitude (n on a
// tie); a chassis below 1 gives -n.
int defscale(int nation, int mnr, int s);
// Sum of min(k, cap) for k = 1..count, negated for a negative count.
int trianglesum(int count, int cap);
