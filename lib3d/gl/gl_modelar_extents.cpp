// Model extents and the camera fit come with the measuring walks; until
// then they leave their outputs and the camera as they are.
#include "lib3d/gl/gl_modelar.h"

void CO3duGLModelar::GetCenterPoint(OfuVector3&, int) {}

void CO3duGLModelar::GetBoundingBox(OfuVector3&, OfuVector3&, int) {}

void CO3duGLModelar::SetCameraForAllView_Low(int) {}

void CO3duGLModelar::SetCameraForAllView_Hi(int) {}
