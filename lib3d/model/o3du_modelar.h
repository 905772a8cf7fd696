#pragma once
// CO3duModelar: the model container through which everything outside the
// library puts shapes into a 3D view, changes and reads them, sets camera,
// viewport, lights, shadows and the clip plane, draws, picks and captures.
// The order of the virtual operations binds every implementation and every
// caller. Shapes are addressed by handles, the nodes of the container's
// depth-ordered shape list; a handle is dead once its shape is removed and
// may come back as the handle of a later shape.

#include "lib3d/core/o3du_lists.h"
#include "lib3d/core/o3du_primitive.h"
#include "lib3d/core/ofu_bitmap.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

#include <cstdint>

namespace platform::gl {
class DeviceContext;
}

// A device context that OpenGL draws into (null: none).
using O3duDC = platform::gl::DeviceContext*;

class COfuShape;

struct _OfuPosition {
  _OfuPosition* next;
  _OfuPosition* previous;
  void* data;  // the implementation's record of the shape; may be null
};

// One hit of a pick.
struct _R3idSelect {
  _OfuPosition* position = nullptr;
  double depth = 0.0;  // window depth: 0 near plane, 1 far plane
  std::int32_t pass = 0;
};

// Parts of a primitive selected by ChangePrimitive and GetPrimitive.
enum : long {
  O3DU_PART_GEOMETRY = 0x001,
  O3DU_PART_MATERIAL = 0x002,
  O3DU_PART_TYPE = 0x004,
  O3DU_PART_TEXTURE = 0x008,
  O3DU_PART_DRAW_MODE = 0x010,
  O3DU_PART_MATRIX = 0x020,
  O3DU_PART_LAYER = 0x040,
  O3DU_PART_TEX_MATRIX = 0x080,
  O3DU_PART_POLYGON_MODE = 0x100,
  O3DU_PART_ALL = 0x1FF,
};

// Draw-mode bits of a shape.
enum : int {
  O3DU_DRAW_HIDDEN = 0x1,
  O3DU_DRAW_PICKABLE = 0x2,
  O3DU_DRAW_NO_EXTENT = 0x4,
  O3DU_DRAW_NO_SHADOW = 0x8,
  O3DU_DRAW_NO_SECTION = 0x10,
};

class KOBU3D_API CO3duModelar {
 public:
  CO3duModelar() = default;
  CO3duModelar(const CO3duModelar&) = default;
  CO3duModelar& operator=(const CO3duModelar&) = default;
  virtual ~CO3duModelar();

  virtual int Initialize(O3duDC dc, _R3idViewport viewport) = 0;
  virtual int Initialize(O3duDC dc) = 0;
  virtual void Finalize() = 0;
  virtual O3duDC SetCurrent(O3duDC& dc);
  virtual O3duDC GetCurrent();
  virtual void MoveShape(_OfuPosition* position, OfuMatrix4x4& matrix);
  virtual void RemoveShapeAt(_OfuPosition*& position) = 0;
  virtual void RemoveShapeAll() = 0;
  virtual void MoveDepthToTail(_OfuPosition*& position) = 0;
  virtual void MoveDepthToHead(_OfuPosition*& position) = 0;
  virtual void GetPosArray(CO3duPosList& positions) = 0;
  virtual void GetCenterPoint(OfuVector3& center, int filter) = 0;
  virtual void GetBoundingBox(OfuVector3& maximum, OfuVector3& minimum, int filter) = 0;
  virtual void SetOffset(OfuVector3& offset) = 0;
  virtual int HitTest(O3duDC dc, int x, int y, _R3idSelect* hits, int capacity) = 0;
  virtual _OfuPosition* HitTestS(O3duDC dc, int x, int y, _R3idSelect& hit);
  virtual void GetDepthToPoint3(O3duDC dc, int x, int y, double& depth, OfuVector3& point) = 0;
  virtual void DrawModel(O3duDC& dc) = 0;
  virtual void DeviceSetting();
  virtual void GetBkColor(OfuColorValue& color) = 0;
  virtual void SetBkColor(const OfuColorValue& color) = 0;
  virtual void SetCullMode(int mode) = 0;
  virtual int GetCullMode() = 0;
  virtual void DrawTo24DIBPixel(O3duDC& dc, std::uint8_t* buffer, int length, _OFURECT& rect) = 0;
  // Draw hooks: see DrawStart's use in the drawing and measuring walks.
  virtual int DrawStart(_OfuPosition*& cursor);
  virtual int PreDraw(_OfuPosition*& position, OfuMatrix4x4& matrix, int pass);
  virtual int DrawEnd(_OfuPosition*& position, int passes);
  virtual void GetCamera(_R3idCamera& camera) = 0;
  virtual void SetCamera(const _R3idCamera& camera) = 0;
  virtual int SetPersMode(int mode) = 0;
  virtual int GetPersMode() = 0;
  virtual void SetPersWindow(const _OFUDRECT& window) = 0;
  virtual _OFUDRECT GetPersWindow() = 0;
  virtual void GetAxoCamera(_R3idAxoCamera& camera) = 0;
  virtual void SetAxoCamera(const _R3idAxoCamera& camera) = 0;
  virtual int GetCameraMode() = 0;
  virtual void SetCameraMode(int mode) = 0;
  virtual void SetCameraForAllView_Low(int filter) = 0;
  virtual void SetCameraForAllView_Hi(int filter) = 0;
  virtual void PanTilt(double pan, double tilt);
  virtual void Dolly(double forward, double left, double up, int keepTarget);
  virtual void Fly(double forward, double right, double up, int keepTarget);
  virtual void RoundDolly(double elevationChange, double azimuthChange);
  virtual int ViewportZoom(OfuVector2 first, OfuVector2 second);
  virtual void ApproachCamera(OfuVector2 point, double ratio, int pick, O3duDC dc);
  virtual void GetViewport(_R3idViewport& viewport) = 0;
  virtual void SetViewport(_R3idViewport& viewport) = 0;
  virtual void ResetViewport() = 0;
  virtual void GetLight(int number, OfuLight& light) = 0;
  virtual void SetLight(int number, OfuLight light) = 0;
  virtual void GetShadowLight(OfuLight& light) = 0;
  virtual void SetShadowLight(OfuLight light) = 0;
  virtual void SetShadowColor(OfuColorValue color) = 0;
  virtual OfuColorValue GetShadowColor();
  virtual int GetShadowAccuracy() = 0;
  virtual void SetShadowAccuracy(int accuracy) = 0;
  virtual void SetCliping(int on, OfuPlane plane, OfuColorValue sectionColor) = 0;
  virtual void GetCliping(int& on, OfuPlane& plane, OfuColorValue& sectionColor) = 0;
  virtual _OfuPosition* AddPrimitive(CO3duPrimitive& primitive) = 0;
  virtual _OfuPosition* ChangePrimitive(_OfuPosition* position, CO3duPrimitive& primitive, long parts) = 0;
  virtual void GetPrimitive(_OfuPosition* position, CO3duPrimitive& primitive, long parts) = 0;
  virtual unsigned int GetLayer(_OfuPosition* position) = 0;
  virtual void SetLayer(_OfuPosition* position, unsigned int layer) = 0;
  virtual unsigned int AddTexture(_OfuBitmap& bitmap) = 0;
  virtual int ChangeTexture(unsigned int number, _OfuBitmap& bitmap) = 0;
  virtual void RemoveAllTexture() = 0;
  virtual int GetTexture(unsigned int index, _OfuBitmap& bitmap) = 0;
  virtual int GetTexCount() = 0;
  virtual void SetProp1(_OfuPosition* position, int key, int value) = 0;
  virtual int GetProp1(_OfuPosition* position, int key, int& value) = 0;
  virtual unsigned long GetProp2(_OfuPosition* position, const void* key, unsigned long keyLength, void* buffer,
                                 unsigned long bufferLength) const = 0;
  virtual int SetProp2(_OfuPosition* position, const void* key, unsigned long keyLength, const void* value,
                       unsigned long valueLength) = 0;
  virtual int RemoveAtProp(_OfuPosition* position, const void* key, unsigned long keyLength) = 0;
  virtual void SetProp3(_OfuPosition* position, int key, std::uint64_t value) = 0;
  virtual int GetProp3(_OfuPosition* position, int key, std::uint64_t& value) = 0;
  virtual void GetMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) = 0;
  virtual void SetMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) = 0;
  virtual void GetTexMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) = 0;
  virtual void SetTexMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) = 0;
  virtual void MemDCToBitmap(std::uint8_t* buffer, int length, _OFURECT& rect, O3duDC dc) = 0;

  // Shapes through the shape converters (built with the converters).
  static void ShapeToPrimitive(const COfuShape& shape, CO3duPrimitive& primitive, int merge, int solid);
  _OfuPosition* AddShape(const COfuShape& shape, int merge, int solid);
  _OfuPosition* ChangeShape(_OfuPosition* position, const COfuShape& shape, int merge, int solid);

  // Read-modify-write of one part of a shape through GetPrimitive and
  // ChangePrimitive.
  void ChangeAlpha(_OfuPosition* position, float alpha);
  void ChangeMaterial(_OfuPosition* position, _OfuMaterial& material);
  long GetDrawMode(_OfuPosition*& position);
  void SetDrawMode(_OfuPosition*& position, long mode);

  // The world point under a window point, refined by a second pick with the
  // depth range narrowed around the first (built with the picking).
  void GetDepthToPoint3_Hi(O3duDC dc, _R3idSelect& hit, int x, int y, OfuVector3& point);
  void GetDepthToPoint3_Hi(O3duDC dc, _OfuPosition* position, int x, int y, double& depth, OfuVector3& point);

  // Timed camera moves that draw every frame on dc; a move ends without a
  // frame at its end point.
  void AnimationCamera(_R3idCamera from, _R3idCamera to, double milliseconds, O3duDC dc);
  void AnimationAxoCamera(_R3idAxoCamera from, _R3idAxoCamera to, double milliseconds, O3duDC dc);
};
