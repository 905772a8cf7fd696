#pragma once
// The end caps of a cylinder piece: a flat polygon, the annulus of a
// hollow wall, a dome, or nothing, by the record's dome values. The
// straight cylinder adds both; a bent tube adds the bottom with its first
// section and the top with its last.

#include "scene/generators/cylinder_section.h"
#include "scene/tree/generator_ops.h"

class XLeaves;

struct CylinderCapLayout {
  const CylinderParams* params;
  int divisions;
  double dome_centre_z;  // the top dome's base; the bottom dome's is 0
};

void add_cylinder_bottom(XLeaves& item, const CylinderSection& s, const CylinderCapLayout& layout);
// Returns the index of the first face the top added.
int add_cylinder_top(XLeaves& item, const CylinderSection& s, const CylinderCapLayout& layout);
