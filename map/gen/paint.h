// The painting of a generated map's picture, as the generator and a
// recipe's redraw call it: base colours, dirt, terrain decorations,
// mountains, borders, the drawing of the decorations, lit edges, the fading
// of unknown terrain and the marker dots.
#pragma once

#include "map/gen/rivers.h"
#include "map/paint/decor.h"
#include "map/paint/drivers.h"
#include "map/paint/trees.h"
