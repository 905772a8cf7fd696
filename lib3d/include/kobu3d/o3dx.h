#pragma once
// The flat interface of the 3D library, for programs that do not use its
// classes: up to 16 models, each known by a small integer handle, on
// OpenGL device contexts. Scalars are taken by reference; an invalid handle
// (outside 0 … 15 or not open) makes a function return 0 or null and do
// nothing.
//
// Calling order: O3dxCreate once; O3dxOpen for each window (keep the
// handle); O3dxInitialize when the device context changes; shapes, camera,
// lights and materials in any order; O3dxDrawModel to draw; O3dxDelete at
// the end.
//
// Arrays (doubles): camera 10 (eye x, y, z, target x, y, z, field of view,
// near, far, aspect); light 21 ([0] type: 0 point, anything else
// directional; [1 … 12] diffuse, ambient, specular r, g, b, a; [13 … 15]
// position; [16 … 18] direction; [19] on; [20] attenuation); material colour
// 5 (r, g, b, a, and the drawing order: below 1 after the opaque shapes);
// background 3 (r, g, b); matrix 16 in column order; outlines as x, y pairs
// (2D) or x, y, z triples (3D); ring counts one per ring, the outer first.

#define KOBU3D_FLAT_API __attribute__((visibility("default")))

namespace platform::gl {
class DeviceContext;
}

// A device context that OpenGL draws into (offscreen_dc.h makes one that
// no screen shows).
using O3duDC = platform::gl::DeviceContext*;

// A shape of a model; the pointer is the shape's identity.
struct _OfuPosition;

// Forgets every model and the shared primitive (deleting them); 1.
KOBU3D_FLAT_API long O3dxCreate();
// Deletes every model and the shared primitive; 1.
KOBU3D_FLAT_API long O3dxDelete();
// Opens a model on dc and fits its camera: the new handle, or -1 when all
// 16 are in use.
KOBU3D_FLAT_API long O3dxOpen(O3duDC& dc);
KOBU3D_FLAT_API long O3dxInitialize(const long& handle, O3duDC& dc);
KOBU3D_FLAT_API long O3dxDrawModel(const long& handle, O3duDC& dc);

// An OM3 file read as one new shape; null when it cannot be read.
KOBU3D_FLAT_API _OfuPosition* O3dxRead(const long& handle, const char* path);
// 1 when the whole model is written as an OM3 file at path.
KOBU3D_FLAT_API long O3dxWrite(const long& handle, const char* path);

// A flat polygon with holes: the outer ring of counts[0] points first, then
// the holes; null when counts is missing, rings < 1 or a count is not
// positive.
KOBU3D_FLAT_API _OfuPosition* O3dxAddPolyPolygon(const long& handle, const double* points, const long* counts,
                                                 long rings);
// The outline (in its own x-y plane) extruded from start to end, capped at
// both ends; start and end are three doubles each.
KOBU3D_FLAT_API _OfuPosition* O3dxAddExtruded(const long& handle, const double* points, const long& count,
                                              const double* start, const double* end);
KOBU3D_FLAT_API _OfuPosition* O3dxAddHoleExtruded(const long& handle, const double* points, const long* counts,
                                                  const long& rings, const double* start, const double* end);

// Copies a shape between models: O3dxGetPrimitive keeps the shape's
// primitive (one for all handles), O3dxAddPrimitive adds it to a model
// (null when none is kept).
KOBU3D_FLAT_API long O3dxGetPrimitive(const long& handle, _OfuPosition* const& position);
KOBU3D_FLAT_API _OfuPosition* O3dxAddPrimitive(const long& handle);
KOBU3D_FLAT_API long O3dxRemoveShapeAt(const long& handle, _OfuPosition* const& position);

// The pickable shape nearest to the window point (from the top left), or
// null.
KOBU3D_FLAT_API _OfuPosition* O3dxHitTest(const long& handle, const int& x, const int& y, O3duDC& dc);

KOBU3D_FLAT_API long O3dxSetDrawMode(const long& handle, _OfuPosition* const& position, const long& mode);
KOBU3D_FLAT_API long O3dxSetMatrix(const long& handle, _OfuPosition* const& position, const double* matrix);
// Both may move the shape in the drawing order and then give it a new
// position, written back into position. O3dxSetAlpha returns the pointer
// value 1 on success.
KOBU3D_FLAT_API _OfuPosition* O3dxSetAlpha(const long& handle, _OfuPosition*& position, const double& alpha);
KOBU3D_FLAT_API long O3dxSetMaterial(const long& handle, _OfuPosition*& position, const double* color,
                                     double ambient, double diffuse, double specular, double power);
KOBU3D_FLAT_API long O3dxSetProp(const long& handle, _OfuPosition* const& position, const long& key,
                                 const long& value);
// 1 when the shape has the key (its value written), else 0.
KOBU3D_FLAT_API long O3dxGetProp(const long& handle, _OfuPosition* const& position, const long& key, long& value);

KOBU3D_FLAT_API long O3dxSetBkColor(const long& handle, const double* color);
KOBU3D_FLAT_API long O3dxGetCamera(const long& handle, double* camera);
KOBU3D_FLAT_API long O3dxSetCamera(const long& handle, const double* camera);
// Fits the whole model, moving there over mode milliseconds.
KOBU3D_FLAT_API long O3dxSetCameraForAllView(const long& handle, const long& mode, O3duDC& dc);
KOBU3D_FLAT_API long O3dxAnimationCamera(const long& handle, const double* from, const double* to,
                                         const double& milliseconds, O3duDC& dc);
KOBU3D_FLAT_API long O3dxPanTilt(const long& handle, const double& pan, const double& tilt);
KOBU3D_FLAT_API long O3dxDolly(const long& handle, const double& forward, const double& left, const double& up,
                               const long& keepTarget);
KOBU3D_FLAT_API long O3dxFly(const long& handle, const double& forward, const double& right, const double& up,
                             const long& keepTarget);
KOBU3D_FLAT_API long O3dxRoundDolly(const long& handle, const double& elevation, const double& azimuth);
KOBU3D_FLAT_API long O3dxApproachCamera(const long& handle, const double& x, const double& y,
                                        const double& distance, const long& pick, O3duDC& dc);
KOBU3D_FLAT_API long O3dxGetLight(const long& handle, const long& number, double* light);
KOBU3D_FLAT_API long O3dxSetLight(const long& handle, const long& number, const double* light);
