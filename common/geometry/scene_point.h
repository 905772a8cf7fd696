#pragma once
// The point and direction of the scene geometry functions: three doubles with
// no dimension tag, so arrays of them can be handed on as plain doubles.

struct ScenePoint {
  double x;
  double y;
  double z;
};

static_assert(sizeof(ScenePoint) == 3 * sizeof(double));
