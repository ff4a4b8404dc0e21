// Pretenders that are one god in three bodies.
#pragma once

// Splits the pretender of unit u into three gods standing together when its
// chassis is one (kind 1..5), sharing the design's magic by the kind.
// 1 when the god was split, 0 when its chassis does not split.
int triplegodsplit(int u);
