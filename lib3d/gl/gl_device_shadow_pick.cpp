// The shadow pass and the picks come with the stencil shadow volumes and
// the selection picking; until then a frame casts no shadows and a pick
// finds nothing.
#include "lib3d/gl/gl_device.h"

void CO3duGLDevice::DrawShadows(CO3duGLStructure*) {}

int CO3duGLDevice::PickNearest(CO3duGLStructure*, int, int, _R3idSelect*) { return 0; }

int CO3duGLDevice::PickAll(CO3duGLStructure*, int, int, COfuArray<_R3idSelect>&) { return 0; }
