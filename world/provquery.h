// Geography questions about a province.
#pragma once

// 1 for a land province that touches the sea.
int iscoastal(int lnr);
