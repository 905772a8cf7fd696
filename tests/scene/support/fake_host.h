#pragma once
// A scene host for tests: a trunk table, a string table, a manual clock,
// plain path rules and a record of the calls the scene made, so scene
// suites run without the view. Values are public fields tests set.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/geometry/small_geometry.h"
#include "common/plan/view_projection.h"
#include "scene/host/scene_host.h"

namespace scene_test {

class FakeHost : public scene::SceneHost {
 public:
  FakeHost();
  ~FakeHost() override;

  int TrunkCount() const override;
  XTrunk* TrunkAt(int index) const override;
  XTrunk* RootTrunk() const override;
  void StoreRootTrunk(XTrunk* root) override;

  int MarkModified(XTrunk* trunk) override;
  bool MarkSuppressed() const override { return mark_suppressed; }
  void SetMarkSuppressed(bool on) override { mark_suppressed = on; }

  int InternString(const char* text) override;
  const char* StringAt(int index) const override;

  char* AbsoluteAttributePath(char* old, const char* path, const XTrunk* trunk) override;
  char* RelativeAttributePath(char* old, const char* path, const XTrunk* trunk) override;
  int RelativePathMode() const override { return relative_path_mode; }
  int ResolveModelPath(const char* path, std::string& resolved, std::string* copy,
                       int flag) override;

  std::string EvaluateAttributeCalc(std::string_view current, XTrunk* trunk, const char* name,
                                    const char* formula) override;
  bool ComputingRow(const XTrunk* trunk, const char* name) const override;
  void ParseRangeList(const char* text) override;
  int IsInRangeList(int value) const override;
  std::string ShapePropertyText(XLeaves* item, int row) override;

  platform::LocalTime GetNow() override { return now; }
  int InterpolateByTime(const platform::LocalTime& now, double a, double b,
                        const platform::LocalTime& start, double duration_ms, double* value,
                        double curve) override;
  int AddActionGroup(const char* text, XLeaves* item, const platform::LocalTime& stamp) override;
  void StartAnimationTimer() override;
  void NotifyOwner(platform::Message message, platform::WParam w, platform::LParam l) override;

  char* MakeUniqueName(char* buffer, int size) override;
  XTrunk* FindReferAncestor(XTrunk* trunk) override;
  int ApplyTrunkColor(int trunk_number) override;
  int ApplyTrunkTransparency(int trunk_number) override;
  void ApplyTrunkHighlight(int trunk_index, XTrunk* trunk) override;
  void MarkSelectionFamily() override;
  platform::MemHandle RenderToDib(int width, int height) override;

  CBusMDL* Bridge() override { return bridge; }
  ViewProjection* Projection() override { return &projection; }
  void LookAtPoint(ScenePoint* out) const override { *out = look_at; }
  void ExtendDrawingExtent(const ScenePoint& world_point) override { bbox_extend(&drawing_extent, world_point); }

  const char* ShapeKeyword(int kind) const override;
  int SelectedTrunk() const override { return selected_trunk; }
  int ColouringMode() const override { return colouring_mode; }
  int WireframeSwitch() const override { return wireframe; }
  int OneShotEditKind() const override { return one_shot_edit_kind; }
  int CadImportFlag() const override { return cad_import; }
  double LightFactor() const override { return light_factor; }
  void SetLightFactor(double factor) override { light_factor = factor; }
  int ReloadFlag() const override { return reload; }
  int RebuildSwitch() const override { return rebuild; }
  void SetRebuildSwitch(int on) override { rebuild = on; }
  double WindowScale() const override { return window_scale; }
  int BackgroundColour() const override { return background_colour; }
  double LightLevel() const override { return light_level; }
  double MenuScreenHeight() const override { return menu_screen_height; }
  bool MovieFrameSize(int* width, int* height) const override;
  const char* WorkFolder() const override { return work_folder.c_str(); }

  // Moves the clock on by whole milliseconds (negative allowed).
  void Advance(double milliseconds);
  // The model folder a trunk's paths are taken against.
  std::string FolderOf(const XTrunk* trunk) const;

  // The table; TrunkAt reads it, tests fill it.
  std::vector<XTrunk*> trunks;
  // Ancestors for FindReferAncestor: trunk -> its nearest refer ancestor.
  std::map<const XTrunk*, XTrunk*> refer_ancestors;
  // Model folders of trunks; others use model_folder.
  std::map<const XTrunk*, std::string> trunk_folders;
  std::string model_folder = "C:\\models\\";
  std::map<std::pair<const XLeaves*, int>, std::string> property_texts;
  std::vector<std::string> strings;
  std::vector<std::pair<int, int>> ranges;
  // The row ComputingRow reports as being totalled.
  const XTrunk* computing_trunk = nullptr;
  std::string computing_name;

  // Recorded calls, one line each ("MarkModified", "ApplyTrunkColor 3", ...).
  std::vector<std::string> calls;
  std::vector<XTrunk*> modified;
  std::vector<std::string> action_groups;
  std::vector<platform::Message> notifications;

  platform::LocalTime now{2024, 5, 3, 17, 12, 0, 0, 0};
  double paused_ms = 0;  // subtracted from elapsed times, as the view's paused time
  int unique_counter = 0;

  bool mark_suppressed = false;
  int relative_path_mode = 1;
  CBusMDL* bridge = nullptr;
  ViewProjection projection{};
  ScenePoint look_at{0, 0, 0};
  BoundingBox drawing_extent{};  // reset by the constructor
  int selected_trunk = -1;
  int colouring_mode = 0;
  int wireframe = 0;
  int one_shot_edit_kind = -1;
  int cad_import = 0;
  double light_factor = 1.0;
  int reload = 0;
  int rebuild = 0;
  double window_scale = 1.0;
  int background_colour = 0x583737;
  double light_level = 1.0;
  double menu_screen_height = 1000.0;
  bool recording_movie = false;
  int movie_width = 640;
  int movie_height = 480;
  std::string work_folder = "C:\\temp\\kobu_temp";
};

}  // namespace scene_test
