#pragma once
// One item of a trunk: a solid described by its object record and realised
// as faces, which the bridge turns into one primitive of the 3D model. Item
// 0 of every trunk is its head item and carries the trunk's own values.
// The operations live in several files beside this one, one concern each.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/text/colour.h"
#include "platform/clock.h"
#include "scene/bridge/item_shape.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/face_colours.h"
#include "scene/tree/generator_ops.h"
#include "scene/tree/xleaf.h"

class CBusMDL;
class CO3duPolygonList;
struct EllipsoidBand;
class XTrunk;
struct PasteItem;
struct _OfuPosition;
namespace platform {
class Dc;
}
namespace scene {
class SceneHost;
}

// Parameter indices run 0-44.
inline constexpr int kParamCount = 45;

struct ParamLimit {
  std::int32_t has_minimum = 0;
  double minimum = 0;
  std::int32_t has_maximum = 0;
  double maximum = 0;
};

struct ParamAnimation {
  platform::LocalTime start;
  double duration_ms = 0;
  double start_value = 0;
  double end_value = 0;
  std::int32_t state = 0;  // 0 idle, 1 set up, then counted up per running step
  std::int32_t start_is_now = 0;
  std::int32_t end_is_now = 0;
  double curve = 0;  // integer part: 0 ease-out, 1 linear, 2 ease-in
};

class XLeaves {
 public:
  explicit XLeaves(XTrunk* owner);
  ~XLeaves();
  XLeaves(const XLeaves&) = delete;
  XLeaves& operator=(const XLeaves&) = delete;

  scene::SceneHost* host() const;
  COBJECTA& record() const { return record_; }

  // --- Lifetime and faces ---
  // Forgets the primitive (without removing it) and resets all matrices.
  void ResetMatrices();
  void ClearFaces();
  int AddLeadingLine(const char* text);
  void GrowFaces();
  // Reading the faces may work them out first (see EnsureFaces), so the
  // readers take a changeable item.
  int face_count() {
    EnsureFaces();
    return shape_only_ ? left_out_tally_.faces : static_cast<int>(faces_.size());
  }
  XLeaf* face(int index) {
    EnsureFaces();
    return &faces_[static_cast<std::size_t>(index)];
  }
  // A build that made the item's shape leaves its faces out when they can
  // be worked out again from the record alone: the shape is drawn, picked
  // and saved without them, and a model of many items holds faces only for
  // the few items something asks about. This works them out as the build's
  // generator pass made them (same numbers, records, points, bit for bit),
  // without touching the shape; they then stay until the next build.
  void EnsureFaces() {
    if (faces_when_asked_) RegenerateFaces();
  }
  bool faces_when_asked() const { return faces_when_asked_; }
  // Whether the faces of the build just made can be left out: the item has
  // a shape, and its generator pass depends on the record alone (pastes
  // bring textures, figure files and texts; a CAD import rewrites the
  // outline text the faces were made from).
  bool FacesCanBeLeftOut() const;
  // How many faces and triangles (a face of n points counts n - 2) the item
  // has, without working left-out faces out.
  struct FaceTally {
    std::int32_t faces = 0;
    std::int32_t triangles = 0;
  };
  FaceTally face_tally() const;

  // Rebuilds faces and primitive from the record (a copy of the given one
  // first). Always 0.
  int Build(const COBJECTA* source);
  // Build in two steps, so that many items can be built on several threads
  // at once: the faces and the shape made (PrepareBuild), then the shape
  // placed in the model (FinishBuild, on the model's thread, in model
  // order). PrepareBuild touches only the item and its thread's scratch
  // where BuildsOnAnyThread holds: a new item whose generator depends on
  // its record alone.
  bool BuildsOnAnyThread() const;
  ItemShape PrepareBuild();
  void FinishBuild(ItemShape shape);
  // Whether a build can make the shape alone, decided before its generator
  // runs: the faces are then expected to be left out (see
  // FacesCanBeLeftOut), and the generator never reads back a face it added.
  bool CanBuildShapeOnly() const;
  // The sets of the item's shape as its build made them, made again by its
  // generator without changing the item (faces, measures) or a build
  // under way; false without a generator or bridge.
  bool RemakeShapeSets(CO3duPolygonList& sets);

  // --- Parameters ---
  double GetParam(int index);
  int SetParam(int index, double value);
  void ClampParam(int index);
  int ParseLimits(const char* text);
  bool StepParamAnimations(const platform::LocalTime& now);
  void StopParamAnimations();
  ParamLimit* EnsureParamLimitTable();
  ParamAnimation* EnsureParamAnimationTable();
  ParamLimit* limits() const { return rare_ ? rare_->limits.get() : nullptr; }
  ParamAnimation* animations() const { return rare_ ? rare_->animations.get() : nullptr; }

  // --- Matrices ---
  void UpdateLocalMatrices();
  void UpdateWorldMatrix();
  // The world frame without the item's base placement (the head item's is
  // its placement), worked out from the kept matrices and the head item's
  // as the updates compose them, and its inverse.
  SceneMatrix world_no_base() const;
  SceneMatrix inverse_world_no_base() const;
  // The inverse of the world matrix, worked out when asked: picks and edits
  // want it seldom, and an item is lighter without it.
  SceneMatrix inverse_world() const;
  // Hands the world matrix to the item's shape.
  void PushMatrixToModel();
  int DrawAxesGdi(platform::Dc* dc, int axes, double length, int frame_selector);

  // --- Names and colours ---
  void Rename(const char* new_name);
  void MakeUniqueName(const char* base);
  void EnsureUniqueName();
  void ApplyColourToFaces();
  void ApplyTransparencyToFaces();

  // --- Pastes ---
  PasteItem* FindPasteItem(int face_number, int* clear);
  int GetPasteTexture(PasteItem* item, int reload);
  static void TransformPasteUV(double* uv, int count, const PasteItem& item);
  int AddStrokeTexts();
  // A figure paste (kind 1) on one face as line lists of the item's
  // primitive, one per colour number whose line width is above 0. Always 0.
  int AddPasteFigureLines(const PasteItem* item, int face_index, double transparency);
  // Draws every figure paste covering the face: as 3D lines when the view
  // has a bridge, else as the face's own segments.
  void AddFaceFigures(int face_index);
  // Copies the pasted files into a folder and re-points the entries;
  // the number of files that could not be brought there.
  int CopyLinkedFiles(const char* folder);

  // --- Face assembly (generators hand their polygons here) ---
  int AddFace(const ScenePoint* points, int count, MaterialColor* colour, const ScenePoint* normals,
              const PasteItem* paste, int face_number);
  int AddSplitFace(const ScenePoint* points, int count, MaterialColor* colour, const ScenePoint* normals,
                   const PasteItem* paste, int face_number, int uv_mode, const double* uv);

  // --- Shared by the generators (generator_ops.cpp) ---
  // The parameter angle (degrees) of the point at polar angle `angle` on an
  // ellipse whose radii are proportional to width and depth.
  static double EllipseParamAngle(double width, double depth, double angle);
  // The start wrapped into [0, 360); a depth of 0 counts as the width; a
  // sweep below 1e-4 or of 360 or more is a full turn.
  static ArcSpan NormalizeArc(double sweep, double start, double width, double depth);
  static CylinderParams ComputeCylinderVolume(const COBJECTA& record, int no_top);
  static CellAngles SphereCellAngles(int i, int j, int last_i, int last_j, double lon0, double lon1,
                                     double step_lon, double lat0, double lat1, double step_lat);
  // Vertex normals of triangle i (ring[i], ring[i+1], apex) of a ring whose
  // last point repeats its first: out[0] at ring[i], out[1] at ring[i+1].
  // Returns the triangle's own normal.
  static ScenePoint ConeSideNormals(const ScenePoint& apex, const ScenePoint* ring, int n, int i, int closed,
                                    double sign, ScenePoint out[2]);
  // The own normals of the n - 1 quads (second[t], second[t+1], first[t+1],
  // first[t]) between two rings of n points, worked out once a ring.
  static void CylinderSideFaces(const ScenePoint* first, const ScenePoint* second, int n, ScenePoint* sides);
  // Vertex normals of quad i in that corner order, from the quads' own
  // normals (CylinderSideFaces); an open ring's end vertices point away
  // from the axis. Returns the quad's own normal.
  static ScenePoint CylinderSideNormals(const ScenePoint* sides, const ScenePoint* second, int n, int i, int closed,
                                        double sign, ScenePoint out[4]);
  static ScenePoint BendPoint(const ScenePoint& p, const Bend& bend);
  // Keeps one cell of a bent surface: its clear mark and, for a shown
  // cell, its colour block, corners and paste entry. Returns 1.
  int StoreBentFace(int face_number, const PasteItem* paste, int clear_mark, StoredBentFace* cells, int k,
                    const ScenePoint& c0, const ScenePoint& c1, const ScenePoint& c2, const ScenePoint& c3);
  // Smooths the vertex normals of a rows x columns grid of cells (row
  // i * columns + k; columns wrap round unless open, the spare cell stands
  // for what lies outside) into the slots e, f, g and h, then adds every
  // shown cell as a face numbered base + column.
  void AddBentFaces(StoredBentFace* cells, StoredBentFace* spare, int rows, int columns, int open, int base, int e,
                    int f, int g, int h);
  // The colour block of a face number (the record's, with the colour of the
  // first paste entry whose range holds the number) and that entry; 1 when
  // the number opens the range, 2 when it closes it, else 0.
  int GetFaceColour(const COBJECTA& record, int face_number, MaterialColor* colour, PasteItem** paste);
  // The paste entry of a face for text (3) and bitmap (4) wraps around a
  // curved surface, with its size and fixed origins filled in; null for
  // other kinds or without an entry.
  PasteItem* FindWrappedPasteItem(int face_number, double default_width, double default_height, double u_origin,
                                  int v_wrap, double v_origin, int kind, int* clear);

  // --- Solid generators (scene/generators/): 1 built, 0 nothing to show ---
  int MakeBox();
  int MakeBall();
  int MakeHankyuu();
  int MakeSui();
  int MakeKaiten();
  // A band of the ellipsoid of sizes (width, depth, height) centred on
  // (0, 0, centre_z); see ellipsoid_band.h.
  int MakeEllipsoidSegment(int face_base, double centre_z, double width, double depth, double height, int divisions,
                           double sweep, double start, double latitude0, double latitude1, double thickness1,
                           double thickness2, int thickness_flag, int extra_cut_flags);
  int TessellateSphere(const EllipsoidBand& band);
  // The smooth normal of a profile vertex (in the xz plane) carried by two
  // matrices and normalised.
  static void ProfileVertexNormal(const ScenePoint* points, int count, int closed, int vertex,
                                  const SceneMatrix& first, ScenePoint* first_normal, const SceneMatrix& second,
                                  ScenePoint* second_normal);

  // The item's model line with its leading lines (see format_item_line).
  char* FormatLine(char* target, const char* separator);
  // The same line appended to out; nothing for an item of no kind.
  void AppendLine(std::string& out, const char* separator);

  // --- Cylinders and polygon solids (scene/generators/): 1 built, else 0 ---
  int MakeCylinder();
  // 1 when the poldat text holds a usable bend item and the bent tube was
  // built; 0 leaves the item to the straight cylinder.
  int MakeBentCylinder();
  // Whether the poldat text holds a usable bend item (the tube may still
  // be built straight when the bend cannot be made).
  bool HasBendItem() const;
  int MakePoly();
  int MakeHpoly();
  // Turns a 3D outline into a poly record (2D outline and placement); 1
  // when converted, the record untouched otherwise.
  int MakeZpoly();
  int MakeD3poly();

  // --- Fields read by trunks, faces, the bridge and the view ---
  XTrunk* owner = nullptr;
  std::int32_t index = 0;
  std::int32_t line_number = -1;  // line of the model file it was read from, counted from 1
  // The reference trunk whose own file holds this item's line (an item that
  // file puts before its first trunk); null when the line is in the file
  // that holds the owner's line. Compared with the owner, never followed.
  const XTrunk* from_file_of = nullptr;
  FaceColours face_colours;  // one per face record of the last build
  std::int32_t outline_pen = -1;  // -1 automatic, 0 first pen, 1 second pen
  std::int64_t world_update_mark = 0;  // marked when equal to the owner's item_mark()
  XLeaves* frame_item = nullptr;
  double bottom_area = 0;
  double volume = 0;
  double length = 0;
  double height = 0;
  double face_area = 0;  // of the polygons the last build's generator handed over

  // The placement relative to the head item (along the elder chain; the
  // head item's is relative to the world) and the world matrix, base
  // placement included. The base matrix is worked out from the record when
  // the world matrix is.
  SceneMatrix placement;
  _OfuPosition* primitive = nullptr;
  SceneMatrix world;
  std::int32_t local_valid = 0;

  // The comment lines read before the item's line, written back before it.
  std::span<const std::string> leading_lines() const {
    return rare_ ? std::span<const std::string>(rare_->leading_lines) : std::span<const std::string>();
  }
  ScenePoint world_position{0, 0, 0};
  ScenePoint box_min{0, 0, 0};
  ScenePoint box_max{0, 0, 0};
  ScenePoint box_centre{0, 0, 0};
  // The local box's vertical axis (bottom and top centres) in the world,
  // as a unit direction too.
  ScenePoint world_bottom_centre{0, 0, 0};
  ScenePoint world_top_centre{0, 0, 0};
  double radius = 0;
  ScenePoint axis{0, 0, 0};

 private:
  // A new face at the end of the array. Faces lie side by side in the
  // array (a model holds too many for one heap block each), so a face
  // pointer holds only until the next face is added.
  XLeaf& NewFace(int face_number);
  // Counts a face of so many points that a shape-only build leaves unmade;
  // its index.
  int CountShapeOnlyFace(int point_count);
  // Whether the generator pass depends on the record alone (see
  // FacesCanBeLeftOut).
  bool FacesComeFromRecordAlone() const;
  void RegenerateFaces();
  // Runs the item's generator once more outside a build: the faces it adds
  // join the item's, the build's measures and pen stay, and the bridge's
  // records of a build under way are set aside while `use` reads the run's
  // own. False without a generator or when it fails.
  bool RerunGenerator(const std::function<void(CBusMDL&)>& use);
  // Colour and transparency of the nearest refer trunk's head, else of the
  // own trunk's head when that has a colour, on the new shape.
  void ApplyReferenceLook(CBusMDL& bridge);
  // Closes the gap of `count` entries at `at` in a vertex pool: the later
  // ranges of the faces (read through `first`) move down.
  friend class XLeaf;
  template <class Pool>
  void DropFaceRange(Pool& pool, std::int32_t XLeaf::*first, int at, int count) {
    const auto from = pool.begin() + at;
    pool.erase(from, from + count);
    for (XLeaf& face : faces_)
      if (face.*first > at) face.*first -= count;
  }

  // Part of the item (one heap block less an item); changeable through a
  // const item, as the record always was.
  mutable COBJECTA record_;
  // What few items carry, in a block made when first needed: the many
  // items without it are lighter by its containers.
  struct Rare {
    std::unique_ptr<ParamLimit[]> limits;
    std::unique_ptr<ParamAnimation[]> animations;
    std::vector<std::string> leading_lines;
  };
  Rare& rare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
  }
  std::unique_ptr<Rare> rare_;
  std::vector<XLeaf> faces_;
  // The points and normals of all faces side by side, one heap block each
  // for the item instead of two per face; flat faces have no normals here.
  // Points are kept as coordinates, without z where a face has none.
  std::vector<double> face_points_;
  std::vector<ScenePoint> face_normals_;
  bool faces_when_asked_ = false;
  // A build whose faces are to be left out makes the shape alone: the face
  // adders hand the bridge its records and count the faces (face_count(),
  // the tally) without making them. See Build.
  bool shape_only_ = false;
  FaceTally left_out_tally_;  // of the faces the last build left out
};
