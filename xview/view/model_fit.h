#pragma once
// Where the camera stands to show the whole model: the box around every
// item, and the distance from its centre along a direction at which the
// box projects inside the view.

#include "common/geometry/small_geometry.h"

class XView;

// The near clipping plane never comes closer to the eye than this (and
// never lies farther than kFarthestNearClip).
inline constexpr double kNearestClip = 20.0;
inline constexpr double kFarthestNearClip = 400.0;

// The box around every item of the model in world coordinates; false when
// the model has no items.
bool model_world_box(XView& view, BoundingBox* box);

// Keeps the box as the model's extent in the view's bridge (its centre and
// the distance from it to a corner), for the clipping planes.
void keep_model_extent(XView& view, const BoundingBox& box);

// The least distance from the box's centre, along the unit direction
// toward the eye, at which every corner of the box lies inside a view of
// the half height tan_half_height (at unit distance) and the aspect
// (width / height), with a small margin, and in front of the nearest
// clipping plane. The view's up is +z, or +y / -y looking straight down /
// up, as the 3D container has it.
double fit_distance(const BoundingBox& box, const ScenePoint& toward_eye, double tan_half_height, double aspect);
