#pragma once
// CO3duGLModelar: the model container on OpenGL. The structure holds the
// shapes and textures, the scene (made by Initialize) the view state, the
// renderer the rendering context and the background colour. Adding,
// changing, reading and removing shapes make no GL calls; drawing, picking
// and capture make the context current themselves.

#include <memory>

#include "lib3d/export.h"
#include "lib3d/gl/gl_renderer.h"
#include "lib3d/gl/gl_scene.h"
#include "lib3d/gl/gl_structure.h"
#include "lib3d/gl/gl_vertex_source.h"
#include "lib3d/model/o3du_modelar.h"

class KOBU3D_API CO3duGLModelar : public CO3duModelar {
 public:
  CO3duGLModelar();
  CO3duGLModelar(const CO3duGLModelar&) = delete;
  CO3duGLModelar& operator=(const CO3duGLModelar&) = delete;
  ~CO3duGLModelar() override;

  int Initialize(O3duDC dc, _R3idViewport viewport) override;
  int Initialize(O3duDC dc) override;
  void Finalize() override;
  O3duDC GetCurrent() override;
  void MoveShape(_OfuPosition* position, OfuMatrix4x4& matrix) override;
  void RemoveShapeAt(_OfuPosition*& position) override;
  void RemoveShapeAll() override;
  void MoveDepthToTail(_OfuPosition*& position) override;
  void MoveDepthToHead(_OfuPosition*& position) override;
  void GetPosArray(CO3duPosList& positions) override;
  void GetCenterPoint(OfuVector3& center, int filter) override;
  void GetBoundingBox(OfuVector3& maximum, OfuVector3& minimum, int filter) override;
  void SetOffset(OfuVector3& offset) override;
  int HitTest(O3duDC dc, int x, int y, _R3idSelect* hits, int capacity) override;
  void GetDepthToPoint3(O3duDC dc, int x, int y, double& depth, OfuVector3& point) override;
  void DrawModel(O3duDC& dc) override;
  void DeviceSetting() override;
  void GetBkColor(OfuColorValue& color) override;
  void SetBkColor(const OfuColorValue& color) override;
  void SetCullMode(int mode) override;
  int GetCullMode() override;
  void DrawTo24DIBPixel(O3duDC& dc, std::uint8_t* buffer, int length, _OFURECT& rect) override;
  void GetCamera(_R3idCamera& camera) override;
  void SetCamera(const _R3idCamera& camera) override;
  int SetPersMode(int mode) override;
  int GetPersMode() override;
  void SetPersWindow(const _OFUDRECT& window) override;
  _OFUDRECT GetPersWindow() override;
  void GetAxoCamera(_R3idAxoCamera& camera) override;
  void SetAxoCamera(const _R3idAxoCamera& camera) override;
  int GetCameraMode() override;
  void SetCameraMode(int mode) override;
  void SetCameraForAllView_Low(int filter) override;
  void SetCameraForAllView_Hi(int filter) override;
  void GetViewport(_R3idViewport& viewport) override;
  void SetViewport(_R3idViewport& viewport) override;
  void ResetViewport() override;
  void GetLight(int number, OfuLight& light) override;
  void SetLight(int number, OfuLight light) override;
  void GetShadowLight(OfuLight& light) override;
  void SetShadowLight(OfuLight light) override;
  void SetShadowColor(OfuColorValue color) override;
  OfuColorValue GetShadowColor() override;
  int GetShadowAccuracy() override;
  void SetShadowAccuracy(int accuracy) override;
  void SetCliping(int on, OfuPlane plane, OfuColorValue sectionColor) override;
  void GetCliping(int& on, OfuPlane& plane, OfuColorValue& sectionColor) override;
  _OfuPosition* AddPrimitive(CO3duPrimitive& primitive) override;
  // The primitive's sets with their vertices read from vertices, not from
  // its vertex lists (gl_vertex_source.h).
  _OfuPosition* AddPrimitive(CO3duPrimitive& primitive, const CO3duGLVertexSource& vertices);
  // That AddPrimitive in two steps: the shape made, on any thread (null
  // when it cannot be), then added, on the container's own thread, as the
  // last position.
  std::unique_ptr<CO3duGLEntity> MakeEntity(CO3duPrimitive& primitive, const CO3duGLVertexSource& vertices) const;
  _OfuPosition* AddEntity(std::unique_ptr<CO3duGLEntity> shape);
  _OfuPosition* ChangePrimitive(_OfuPosition* position, CO3duPrimitive& primitive, long parts) override;
  void GetPrimitive(_OfuPosition* position, CO3duPrimitive& primitive, long parts) override;
  unsigned int GetLayer(_OfuPosition* position) override;
  void SetLayer(_OfuPosition* position, unsigned int layer) override;
  unsigned int AddTexture(_OfuBitmap& bitmap) override;
  int ChangeTexture(unsigned int number, _OfuBitmap& bitmap) override;
  void RemoveAllTexture() override;
  int GetTexture(unsigned int index, _OfuBitmap& bitmap) override;
  int GetTexCount() override;
  void SetProp1(_OfuPosition* position, int key, int value) override;
  int GetProp1(_OfuPosition* position, int key, int& value) override;
  unsigned long GetProp2(_OfuPosition* position, const void* key, unsigned long keyLength, void* buffer,
                         unsigned long bufferLength) const override;
  int SetProp2(_OfuPosition* position, const void* key, unsigned long keyLength, const void* value,
               unsigned long valueLength) override;
  int RemoveAtProp(_OfuPosition* position, const void* key, unsigned long keyLength) override;
  void SetProp3(_OfuPosition* position, int key, std::uint64_t value) override;
  int GetProp3(_OfuPosition* position, int key, std::uint64_t& value) override;
  void GetMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) override;
  void SetMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) override;
  void GetTexMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) override;
  void SetTexMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) override;
  void MemDCToBitmap(std::uint8_t* buffer, int length, _OFURECT& rect, O3duDC dc) override;

  // Whether the draw hooks draw every shape once, as stored, and never
  // skip one: the picks then leave out, hooks and all, the shapes whose
  // bounds cannot reach the pixel. True for this class itself; a subclass
  // that keeps the library's hooks may say so too.
  virtual bool DrawsShapesAsStored() const;

  // The shape record's own draw mode (-1 without one); setting it does not
  // mark the shape changed.
  long GetDrawMode(_OfuPosition*& position);
  void SetDrawMode(_OfuPosition*& position, long mode);

  CO3duGLStructure m_structure;
  CO3duGLScene* m_pScene = nullptr;
  CO3duGLRenderer m_renderer;

 private:
  // The GL textures of the whole texture list, on the current context.
  void UploadTextures();
  // The shape is to be batched and indexed for picks again.
  void ShapeChanged(_OfuPosition* position);
};

// Renders the model into a 24-bit bitmap of the rectangle's size.
KOBU3D_API void ModelarToOfuBitmap(CO3duModelar& model, _OfuBitmap& bitmap, _OFURECT rect, O3duDC dc);
