#pragma once
// CO3duGLDevice: a short-lived worker over the container's scene for one
// operation. It turns primitives into GL-ready entities and back, moves
// entities, makes the GL textures, and runs the drawing passes of a frame
// (opaque, deferred, shadow, section) and the picks.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/core/ofu_array.h"
#include "lib3d/export.h"
#include "lib3d/gl/gl_draw_pacer.h"
#include "lib3d/gl/gl_entity.h"
#include "lib3d/gl/gl_scene.h"
#include "lib3d/gl/gl_structure.h"
#include "lib3d/gl/gl_vertex_source.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KOBU3D_API CO3duGLDevice {
 public:
  explicit CO3duGLDevice(CO3duGLScene* scene);
  CO3duGLDevice(const CO3duGLDevice&) = delete;
  CO3duGLDevice& operator=(const CO3duGLDevice&) = delete;
  virtual ~CO3duGLDevice();

  // Shapes: upload, refresh by part flags, read back, move, remove. An
  // upload reads the vertices from vertices, or the primitive's own lists.
  _OfuPosition* AddPrimitive(CO3duGLStructure* structure, CO3duPrimitive& primitive,
                             const CO3duGLVertexSource* vertices = nullptr);
  // AddPrimitive's entity before it joins a structure (null when its sets
  // cannot be stored). Touches nothing shared, so threads may each make
  // their own at once.
  std::unique_ptr<CO3duGLEntity> MakeEntity(CO3duPrimitive& primitive, const CO3duGLVertexSource* vertices) const;
  void ChangePrimitive(CO3duGLStructure* structure, _OfuPosition* position, CO3duPrimitive& primitive, long parts);
  void GetPrimitive(CO3duGLStructure* structure, _OfuPosition* position, CO3duPrimitive& primitive, long parts);
  void MoveEntity(CO3duGLEntity* entity, const OfuMatrix4x4& matrix);
  void RemoveShape(CO3duGLStructure* structure, _OfuPosition* position);
  void RemoveAllShapes(CO3duGLStructure* structure);
  // Texture n of the list becomes GL texture name n.
  void UploadTextures(const COfuArray<_OfuBitmap>& textures);

  // The passes of a frame, in this order.
  void DrawOpaque(CO3duGLStructure* structure);
  void DrawDeferred();
  void DrawShadows(CO3duGLStructure* structure);
  void DrawSections(CO3duGLStructure* structure);
  // Positions only, for picking.
  void DrawEntityVertices(CO3duGLEntity* entity);

  // Picks at window point (x, y) from the viewport's top-left corner.
  int PickNearest(CO3duGLStructure* structure, int x, int y, _R3idSelect* hit);
  int PickAll(CO3duGLStructure* structure, int x, int y, COfuArray<_R3idSelect>& hits);
  // By depth, nearest first (comb sort; equal depths in no set order).
  static void SortHits(COfuArray<_R3idSelect>& hits);

  // Shadow volumes of every entity (force) or of the dirty ones.
  void BuildShadows(CO3duGLStructure* structure, int force);

  CO3duGLScene* m_pScene;
  GLenum m_materialFace;
  COfuArray<CO3duGLEntity*> m_deferredEntities;
  COfuArray<_OfuPosition*> m_deferredNodes;

 private:
  static int UploadSets(CO3duGLEntity* entity, const CO3duPolygonList& polygons,
                        const CO3duGLVertexSource& vertices);
  static void UploadSet(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys,
                        const CO3duGLVertexFloats& values);
  // True when the set's vertex data changed; values: the primitive set's
  // vertices (none when parts read no vertex).
  bool UpdateSet(CO3duGLEntity& entity, CO3duGLTrianglePolygons& set, const CO3duTrianglePolys& polys,
                 const CO3duGLVertexFloats& values, long parts);
  void ReadSet(const CO3duGLEntity& entity, const CO3duGLTrianglePolygons& set, CO3duTrianglePolys& polys,
               long parts);

  // What one pass does with an entity: 0 stops the entity's pass loop.
  using EntityDrawer = int (CO3duGLDevice::*)(CO3duGLEntity*);
  // Runs the draw hooks around drawer for the entity at node; cursor is
  // what DrawStart receives. 1 when every pass drew; a stop returns 0.
  // markShadow: a changed matrix or several passes mark the shadow dirty.
  // With batches, an entity drawn in one pass with its own matrix is left
  // to its batch when it has one.
  int DrawWithHooks(_OfuPosition* node, _OfuPosition*& cursor, EntityDrawer drawer, bool markShadow,
                    CO3duGLBatches* batches = nullptr);

  int DrawEntityOpaque(CO3duGLEntity* entity);
  int DrawEntityDeferred(CO3duGLEntity* entity);
  // Draws in a row of one entity's alike (DrawsAlike) that the colour
  // buffer's blending can still tell from one draw fewer.
  static int BlendRepeatsThatChangeAPixel();
  // Whether the entity draws alike the deferred pass's last drawing as its
  // repeat past the cap: then it would change no pixel.
  bool RepeatChangesNoPixel(const CO3duGLEntity* entity);
  int DrawEntitySection(CO3duGLEntity* entity);

  // Sets are drawn in runs: consecutive sets that draw alike (the same
  // mode, material, colours, texture and width) go to OpenGL in one call
  // from the entity's buffer object, which changes no pixel against
  // drawing them one by one.
  static bool Drawable(const CO3duGLTrianglePolygons& set);
  static const void* BufferOffset(std::int64_t bytes) { return reinterpret_cast<const void*>(bytes); }
  const std::vector<std::int32_t>& Runs(CO3duGLEntity* entity);
  // Uploads the entity's buffer when stale, binds it and points the vertex
  // and normal arrays at it; false when there is no buffer to draw from.
  bool BindEntityBuffer(CO3duGLEntity* entity);
  void UploadEntity(CO3duGLEntity* entity);
  // Deletes the buffers of deleted entities of the present share group.
  void ReleaseRetired(CO3duGLStructure* structure);
  // The run's sets in one glDrawArrays, glMultiDrawArrays or (an indexed
  // set, alone in its run) glDrawElementsBaseVertex.
  void DrawRunCall(const CO3duGLEntity* entity, int first, int count);
  // 0 (nothing drawn) when the run must wait for the deferred pass.
  int DrawRunPlain(const CO3duGLEntity* entity, int first, int count);
  void DrawRunLit(const CO3duGLEntity* entity, int first, int count);
  void DrawRunVertices(const CO3duGLEntity* entity, int first, int count);
  void DrawSetImmediate(const CO3duGLEntity* entity, const CO3duGLTrianglePolygons& set);
  void EndArrays();
  // Brings the entity's bounds up to date; returns its widest line or
  // point size.
  float EntityBounds(CO3duGLEntity* entity);
  bool HasTexturedSet(CO3duGLEntity* entity);
  // Binds the set's texture when its colour mode and number ask for one.
  void BindTexture(const CO3duGLEntity* entity, const CO3duGLTrianglePolygons& set);
  void UnbindTexture();
  void ApplyMaterial(const CO3duGLEntity* entity, const CO3duGLTrianglePolygons& set) {
    ApplyMaterial(entity->Look(set).material, entity->Look(set).power);
  }
  // material: diffuse, ambient, specular, emissive.
  void ApplyMaterial(const OfuColorValue* material, float power);
  // Vertex colours at the bound buffer's offset drive the diffuse colour.
  void BeginVertexColours(std::int64_t offset);
  void EndVertexColours();
  // The batches of the plain entities met in the opaque pass, made again
  // where stale.
  void DrawBatches(CO3duGLStructure* structure);
  void UploadBatch(CO3duGLBatch& batch, const CO3duGLBatches::Made& made, std::uint64_t group);
  void SetLineWidth(float width);
  bool ValidTexture(int number) const;
  bool IsTransparent(const CO3duGLEntity* entity, const CO3duGLTrianglePolygons& set) const;
  // Matrices, 2D screen space and polygon mode around an entity's sets;
  // shading adds the texture matrix and, for 2D entities, unlit drawing.
  void BeginEntity(CO3duGLEntity* entity, bool shading);
  void EndEntity(CO3duGLEntity* entity, bool shading);

  // Picking: one (node, pass) candidate per drawing of a pickable entity.
  struct PickState;
  int PickEntityPass(CO3duGLEntity* entity);
  // Runs every pickable entity through the hooks, once per pass, each pass
  // a candidate marked by stencil identifier or selection name. With the
  // library's own hooks, only those the pick index lets reach the pixel.
  void DrawPickCandidates(CO3duGLStructure* structure, PickState& state);
  // One pickable entity through the hooks; cursor is what DrawStart gets.
  void DrawPickCandidate(_OfuPosition* node, _OfuPosition*& cursor);
  // Makes the stale entries of the structure's pick index again.
  void RefreshPickIndex(CO3duGLStructure* structure);
  CO3duGLPickIndex::Entry PickEntry(_OfuPosition* node);
  // Shadows: strips of one hook pass; volumes into the stencil; overlay.
  int BuildEntityStrips(CO3duGLEntity* entity);
  void StencilVolumes(CO3duGLStructure* structure);
  void DrawEntityVolumes(CO3duGLEntity* entity, const OfuVector3& eye, bool perspective);
  // A window-sized quad at depth (a fraction of the view's depth range),
  // drawn either way round; depthTested false draws it over everything.
  void DrawScreenQuad(double depth, bool depthTested);

  const COfuArray<_OfuBitmap>* m_textures = nullptr;
  PickState* m_pick = nullptr;
  // GL state already set in this device's operation, so that runs in a row
  // do not set it again. Unknown at the start (texturing may be on).
  OfuColorValue m_material[4] = {};
  float m_materialPower = 0;
  bool m_materialKnown = false;
  float m_lineWidth = -1;
  bool m_textureOn = true;
  bool m_textureMatrixPushed = false;
  std::vector<float> m_staging;
  std::vector<GLint> m_firsts;
  std::vector<GLsizei> m_counts;
  // Paces the entities drawn on their own while a pass runs, as the batches
  // are paced: a frame of many such entities would be binned whole.
  std::optional<CO3duGLDrawPacer> m_pacer;
  // The deferred loop's last drawing, its repeats since, and the repeats
  // that still change a pixel.
  const CO3duGLEntity* m_lastDeferred = nullptr;
  int m_deferredRepeats = 0;
  int m_deferredRepeatCap = 1;
};
