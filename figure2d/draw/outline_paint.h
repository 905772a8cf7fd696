#pragma once
// Painting the areas of a figure: closed outlines of lines and arcs filled
// by layer (paint_layer_color) or by group (coloured by "&ZAR.RGB&" and
// "&ZAR.NAME&" texts), and flood fills from marker circles.

#include "figure2d/draw/group_paint.h"
#include "figure2d/draw/layer_paint.h"
#include "figure2d/draw/marker_fill.h"
