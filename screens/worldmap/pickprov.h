// The map dialog in which a player chooses a target province: for a
// remote ritual, a magic site's reach or a gateway's exit.
#pragma once

// The province the nation chooses, starting at start and reached from from
// within maxrange turns (50 or more: anywhere) by the move flags; showing
// the nation's earlier site searches there when asked. 0 when cancelled, or
// when the chosen province lies beyond the range.
int pickprovince(int nation, int from, int start, int maxrange, int moveflags, int showsearches, const char *fmt,
                 ...) __attribute__((format(printf, 7, 8)));
