// The commander line the Nation and Magic Item overviews share.
#pragma once

// Where the line's second column goes.
enum class comcolumn {
    troops,    // "commanding %d units" at x 320
    province,  // the province's name as the nation knows it, at x 350
};

// A commander of the nation on one line: icon and name (100000 +
// commander), status icons, order text (200000 + commander) at x 180, the
// second column, worn items from x 460 (itembase + item), carried gems
// (400000 + commander) and the magic path levels from x 535.
void comline(int cnr, int nation, int itembase, comcolumn column);
