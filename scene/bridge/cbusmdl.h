#pragma once
// CBusMDL: the bridge between the scene model and the 3D library. It owns
// the OpenGL model container and is the only place where items become
// shapes: the faces and line work collected while an item is built turn
// into one primitive, one shape, whose handle the item keeps. Afterwards
// the bridge changes that shape in place, draws and picks the model,
// renders it into pixels and adds the shapes that are not items (marker
// boxes, the ground grid, an imported OM3 part).
//
// Values kept on a shape: 64-bit property 1 the owning item; integer
// property 2 the number of face polygons at the head of the polygon list
// (stroke lines follow them); property 3 0 for an opaque item, else -1;
// property 4 the pick override (-1 pickable while shown, 0 always, 1
// never). Draw state bits: 1 hidden, 2 pickable, 8 casts no shadow.
//
// Every operation returns 0 or null at once without a model container,
// and shape operations also for a null handle.

#include "common/geometry/small_geometry.h"
#include "common/text/colour.h"
#include "lib3d/gl/gl_modelar.h"
#include "scene/bridge/build_scratch.h"
#include "scene/bridge/item_shape.h"
#include "scene/bridge/item_shape_source.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/texture/text_record.h"
#include "scene/texture/texture_cache.h"
#include "platform/memory_blocks.h"

#include <array>
#include <cstdint>
#include <memory>

namespace scene {
class SceneHost;
}
class XLeaves;
namespace platform {
class ArgbCanvas;
}

// Keys of the shape properties the bridge sets.
enum : int {
  kShapeItemKey = 1,
  kShapeFaceCountKey = 2,
  kShapeOpaqueKey = 3,
  kShapePickOverrideKey = 4,
};

// Material parts of MaterialFromColour and ApplyItemMaterial.
enum : int {
  kMaterialOpacity = 1,
  kMaterialSpecular = 2,
  kMaterialDiffuse = 4,
  kMaterialAmbient = 8,
  kMaterialAll = 15,
};

// A window point in one integer: x in the low 32 bits, y in the high 32
// bits, both signed.
constexpr std::int64_t pack_window_point(int x, int y) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32 |
                                   static_cast<std::uint32_t>(x));
}

class CBusMDL {
 public:
  // host: the owning controller (may be null); dc: the device context the
  // container draws on (the controller's main window). Without one the
  // container waits for InitializeModelar: shapes are kept, not drawn.
  explicit CBusMDL(scene::SceneHost* host = nullptr, O3duDC dc = nullptr);
  virtual ~CBusMDL();
  CBusMDL(const CBusMDL&) = delete;
  CBusMDL& operator=(const CBusMDL&) = delete;

  // --- The device ---
  // Sets the container up on dc, or on the stored context when null.
  void InitializeModelar(O3duDC dc);
  // The container is initialised again before the next draw or render.
  void RequestReinitialize() { m_reinitialize = 1; }
  bool ReinitializeRequested() const { return m_reinitialize != 0; }
  // Removes the textures and initialises the container again; item shapes
  // and the imported part belong to their owners.
  void RemoveAll();

  // --- Building an item's shape ---
  // The faces and line work of the item being built (scratch space of one
  // build). Clearing the faces frees the stroke lists as well.
  void ClearFaceRecords() {
    face_records().ClearFaceRecords();
    stroke_lists().FreeStrokeLists();
  }
  int AddFaceRecord(const ScenePoint* points, int count, const MaterialColor* colour, const ScenePoint* normals,
                    const double* texture_coords, int mirror) {
    return face_records().AddFaceRecord(points, count, colour, normals, texture_coords, mirror);
  }
  int AddStrokeList() { return stroke_lists().AddStrokeList(); }
  void FreeStrokeLists() { stroke_lists().FreeStrokeLists(); }
  int AddStrokeTextLines(const char* text, double r, double sx, double sy, double sz, double h, double c, double d,
                         double e, double tx, double ty, double tz, double ax, double ay, double az, int leader,
                         const ScenePoint* leader_segment) {
    return stroke_lists().AddStrokeTextLines(text, r, sx, sy, sz, h, c, d, e, tx, ty, tz, ax, ay, az, leader,
                                           leader_segment);
  }
  int AddStrokeText3D(const char* paste, char* buffer, double transparency) {
    return stroke_lists().AddStrokeText3D(paste, buffer, transparency);
  }

  // All collected faces (fans) and stroke lists (segments behind them) as
  // the item's one shape; the item's local bounding box spans the face
  // points. Null without a face record: stroke lists alone make no shape.
  _OfuPosition* BuildPrimitive(XLeaves* item);
  // BuildPrimitive in two steps: the shape made from the calling thread's
  // records (any thread; the item's bounding box is set), then added to the
  // model (the model's thread).
  ItemShape MakeItemShape(XLeaves* item) const;
  _OfuPosition* PlaceItemShape(XLeaves* item, ItemShape shape);
  // The collected faces, then stroke lists, as sets 0.. of a list that
  // holds exactly that many; the face points widen box.
  void FillItemSets(CO3duPolygonList& sets, BoundingBox& box) const;
  // The same but for the vertices, which the sets of new ones (as a new
  // list or ShapeScratch gives them) do not get: the item's shape reads
  // them from the records (face_record_vertices.h).
  void FillItemLooks(CO3duPolygonList& sets, BoundingBox& box) const;
  // The item's shape was made from its generator's records alone: once
  // drawn from a batch it may give its floats back, which the generator
  // then makes again (item_shape_source.h).
  void LetItemShapeGiveBack(_OfuPosition* position);
  // Face i of an item as polygon i: a fan of count points (3 doubles each)
  // with their normals and texture coordinates (2 doubles each, or null),
  // the material of the colour block with specular power 100 and the
  // block's texture (id above 0: that texture, sphere-mapped when mirror is
  // 1; below 0: coordinates without a texture). The points widen box.
  void FillFacePolygon(CO3duTrianglePolys& polys, const MaterialColor& colour, int mirror, int count,
                       const ScenePoint* points, const ScenePoint* normals, const double* uv,
                       BoundingBox& box) const;
  // A stroke list as separate line segments (points 2k and 2k + 1).
  void FillStrokePolygon(CO3duTrianglePolys& polys, int colour, int width, double ambient, double transparency,
                         int count, const ScenePoint* points) const;
  // Adds the item's primitive of face_count face polygons (stroke lines
  // behind them) and keeps the item, the face count and the transparency
  // properties of the first face's transparency on it. The sets' vertices
  // come from vertices when given, else from their lists.
  _OfuPosition* AddItemShape(CO3duPrimitive& primitive, std::uint64_t item, int face_count,
                             double first_transparency, int hit_setting,
                             const CO3duGLVertexSource* vertices = nullptr);

  // --- Changing a shape ---
  // Bit 0 of the display mode set: solid fans, else wire strips; the width
  // is clamped to 1..9. Writes back only when a face polygon changed.
  int SetDrawMode(_OfuPosition* position, int display_mode, int line_width);
  // The item's shape through ApplyShapeMaterial with the item's own copies
  // of its face colour blocks; 0 when the item has no shape.
  int ApplyItemMaterial(XLeaves* item, const MaterialColor* colour, int flags);
  // Sets the materials of the shape's face polygons from one colour, or,
  // without it, face by face from blocks (block i for face polygon i).
  int ApplyShapeMaterial(_OfuPosition* position, const MaterialColor* colour, const MaterialColor* blocks,
                         int block_count, int flags);
  // The kMaterial parts of material from the colour record; a factor of
  // exactly 0 in the record takes the bridge's default.
  void MaterialFromColour(_OfuMaterial& material, const MaterialColor& colour, int flags) const;
  // Whether MaterialFromColour makes the same material of a and b.
  static bool SameMaterial(const MaterialColor& a, const MaterialColor& b);
  // Diffuse alpha of every polygon = 1 - t; above 1.5 never pickable.
  int SetPositionTransparency(_OfuPosition* position, double transparency);
  // pick_setting: 0 pickable when seen, 1 never, -1 always.
  int SetTransparencyProps(_OfuPosition* position, double transparency, int pick_setting);
  int SetPositionProps(_OfuPosition* position, int opaque, int pick_override);
  int SetPositionVisible(_OfuPosition* position, int visible);
  // Returns the new draw state.
  int SetPositionShadow(_OfuPosition* position, int no_shadow);
  int SetPositionMatrix(_OfuPosition* position, const double matrix[16]);
  static void CopyMatrix(OfuMatrix4x4& out, const double matrix[16]);
  // Always null, for the caller to store back into its handle.
  _OfuPosition* RemovePosition(_OfuPosition* position);

  // --- Picking (packed window points) ---
  _OfuPosition* PickPosition(std::int64_t point);
  // world, when given, receives the world point under the window point.
  _OfuPosition* PickPoint(std::int64_t point, double* world);

  // --- Drawing ---
  void Draw(O3duDC dc);
  // Renders the current viewport into 24-bit bottom-up rows (padded to 4
  // bytes); nothing when size is too small.
  void DrawToDib(std::uint8_t* bits, int size);
  // The window layout of the controller; the library counts y from the
  // bottom of the drawing area.
  void ApplyViewport(int left, int top, int width, int height, int total_height);
  void SetDefaultLights();
  double LastDrawTime() const { return m_lastDrawTime; }

  // --- Shapes that are not items (never pickable) ---
  // A box of side a standing on z = 0 up to b / 2, with three axes of
  // length axis_length from the origin.
  _OfuPosition* AddMarkerBox(double a, double b, int colour, double transparency, double axis_length, int x_colour,
                             int y_colour, int z_colour, int line_width);
  // axis_level (0..255): the grey share of the axis colours.
  _OfuPosition* AddGroundGrid(int grid_colour, int axis_level);
  // Replaces the imported part with the file's shapes merged into one;
  // null when the file cannot be read.
  _OfuPosition* LoadOm3Part(const char* path);
  _OfuPosition* ImportedPart() const { return m_importedPart; }

  // --- Textures: images, resources and texts share one cache ---
  void GrowTextureCache() { m_textures.Grow(); }
  // 0 when found (now the front entry), -1 when absent or empty.
  int FindTextureName(const char* name);
  // Index of the name's entry: 0 when found, else a new entry at the back.
  int FindOrAddTextureName(const char* name);
  const TextureCache& Textures() const { return m_textures; }
  // The texture of an image file (a stored path); 0 without a container
  // or for an unreadable file, which keeps its entry. With reload 1 a file
  // whose stamp changed replaces the texture's bitmap under its number.
  int GetFileTexture(const char* path, int reload);
  // The texture of one of the program's command pictures by name (at most
  // 255 bytes); -1 for a name that is none of them, 0 without a container.
  // A name seen before has its bitmap replaced under the same number.
  int GetResourceTexture(const char* name);
  // 1 when the image was read into the bitmap, -1 when it cannot be read.
  static int LoadImageTexture(const char* path, _OfuBitmap& bitmap);
  // A new 24- or 32-bit bottom-up DIB of the file (scrambled files are
  // unscrambled in memory), or null.
  static platform::MemHandle LoadImageFile(const char* path);
  // The DIB when its sides are texture sides, else a resampled copy (the
  // input is freed).
  static platform::MemHandle ResampleToPowerOfTwo(platform::MemHandle dib);
  static int TextureSide(int n) { return ::TextureSide(n); }
  static std::int64_t DibImageBytes(int width, int height, int bytes_per_pixel) {
    return ::DibImageBytes(width, height, bytes_per_pixel);
  }

  // Text textures, cached under the paste text after its "[text=" prefix.
  // The cached number of the description, or -1.
  int FindTextTexture(const char* paste);
  // A new texture of the text (0 without a container); a translucent
  // background gives a 32-bit texture with that alpha.
  int MakeTextTexture(const char* paste);
  int ParseTextRecord(const char* paste, ScreenTextSlot& record) const;
  int RenderTextGdiPlus(const ScreenTextSlot& record, const char* paste);
  // A new 32-bit DIB of the canvas rows in their order.
  static platform::MemHandle GdiplusBitmapToDib(const platform::ArgbCanvas& canvas);
  // Resamples the DIB (freed) into the bitmap; 0 for a null DIB.
  static int DibToBitmap(platform::MemHandle dib, _OfuBitmap& bitmap);

  // --- Screen texts: 16 slots of overlay text fixed to the window ---
  static constexpr int kScreenTextSlots = 16;
  // "clear", "init" or "slot:text:x:y:size:text colour:font:box colour:
  // alignment:placement:box flag" (":", tab or ","); always 1.
  int ExecScreenTextCommand(const char* command);
  // Screen defaults in every slot, shapes removed at once.
  void ResetScreenTexts();
  // Every slot empty; the shapes go at the next layout.
  void ClearScreenTexts();
  // Lays out the slots that changed; size: window width and height, or
  // null for the viewport (the movie frame while one is recorded).
  void RefreshScreenTexts(const int* size);
  // 1 when the slot was laid out (its shape replaced or removed), else 0.
  int LayoutScreenTextSlot(int slot, const int* size);
  const ScreenTextSlot& ScreenText(int slot) const { return m_screenTexts.at(static_cast<std::size_t>(slot)); }

  // --- Captures ---
  // A new 24-bit DIB of the view, owned by the caller; colour (packed, or
  // -1) is the background for this picture only.
  platform::MemHandle RenderImage(int width, int height, int colour);
  // Write the DIB as a ".bmp" (the DIB is freed once written) or a ".png"
  // file (the DIB stays with the caller; pixels of the packed colour become transparent
  // unless it is -1). 1 when the file was written, 0 otherwise; a failed
  // write leaves no file. A picture of a model names it as like_path: the
  // file then takes the model file's mode, owner and group.
  int SaveDibAsBmp(const char* path, platform::MemHandle dib);
  int SaveDibAsPng(const char* path, platform::MemHandle dib, int colour, const char* like_path = nullptr);

  sub_CO3duGLModelar* Modelar() const { return m_model.get(); }
  O3duDC DeviceContext() const { return m_dc; }
  scene::SceneHost* Host() const { return m_host; }

  // The calling thread's (build_scratch.h).
  static FaceRecordStore& face_records() { return build_scratch().face_records; }
  static StrokeListStore& stroke_lists() { return build_scratch().stroke_lists; }
  static ShapeScratch& build_shape() { return build_scratch().shape; }
  // Ambient, diffuse and specular factors for colour records that give 0.
  double m_defaultFactors[3] = {1.0, 1.0, 1.0};
  // Computed and read by the controller (radius 0: not computed).
  double m_extentRadius = 0.0;
  double m_extentCentre[3] = {0.0, 0.0, 0.0};

 private:
  // FillFacePolygon and FillStrokePolygon but for the vertices. A face
  // takes the material of alike, a set filled from an equal colour block
  // that was new as polys is, when given.
  void FillFaceLook(CO3duTrianglePolys& polys, const MaterialColor& colour, int mirror,
                    const CO3duTrianglePolys* alike) const;
  void FillStrokeLook(CO3duTrianglePolys& polys, int colour, int width, double ambient, double transparency) const;
  // The item, face count and transparency properties AddItemShape keeps
  // on a new shape; the position.
  _OfuPosition* KeepItemProps(_OfuPosition* position, std::uint64_t item, int face_count, double first_transparency,
                              int hit_setting);
  // Adds the texture under the key with stamp 0; its number.
  int AddKeyedTexture(const char* key, _OfuBitmap& bitmap);
  // Serves the re-initialise request on dc.
  void ServeReinitialize(O3duDC dc);

  int m_reinitialize = 1;
  scene::SceneHost* m_host;
  std::unique_ptr<sub_CO3duGLModelar> m_model;
  // Makes item shapes' floats again (it outlives the model).
  ItemShapeSource m_shapeSource{*this};
  O3duDC m_dc;
  double m_lastDrawTime = 0.0;
  _OfuPosition* m_importedPart = nullptr;
  TextureCache m_textures;
  std::array<ScreenTextSlot, kScreenTextSlots> m_screenTexts;
};
