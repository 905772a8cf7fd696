#include "lib3d/core/ofu_records.h"

OfuMatrix4x4::OfuMatrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

OfuMatrix3x3::OfuMatrix3x3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
