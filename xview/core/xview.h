#pragma once
// The controller of one 3D window and the holder of its model: two view
// windows and a comment pop-up inside an owner window, the trunk table with
// its root, the bridge to the 3D model, the camera record, the shared
// string table, the modes and the selection. The scene model reaches it
// through scene::SceneHost. Operations live in files beside this one and
// in the folders next to core/.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "common/files/path_resolve.h"
#include "common/geometry/scene_matrix.h"
#include "common/media/avi_file.h"
#include "common/geometry/small_geometry.h"
#include "common/plan/view_projection.h"
#include "common/text/colour.h"
#include "platform/atomic_file.h"
#include "platform/cut_write.h"
#include "platform/clock.h"
#include "platform/shell_open.h"
#include "platform/window/window.h"
#include "scene/host/scene_host.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/item_build_queue.h"
#include "scene/tree/pushed_name.h"
#include "xview/core/action_queues.h"
#include "xview/core/camera_state.h"
#include "xview/core/file_key.h"
#include "xview/core/formula_read.h"
#include "xview/core/trunk_name_index.h"

class CBusMDL;
struct CondList;
class XLeaf;
class XLeaves;
class XTrunk;
struct _OfuPosition;
struct InterferenceSettings;
struct FolderStackNode;
struct LineWord;
namespace platform {
class Dc;
class RasterDc;
}
namespace platform::gl {
class DeviceContext;
class WindowTarget;
}

// Private window messages of the view and its owner.
inline constexpr platform::Message JCOM_FORWARD_BASE = 0x5000;
inline constexpr platform::Message JCOM_SET_CURSOR = 0x5020;
inline constexpr platform::Message JCOM_SEARCH_NEXT = 0x5501;
inline constexpr platform::Message JCOM_SET_BACK_COLOR = 0x5506;
inline constexpr platform::Message JCOM_STATUS_TEXT = 0x5507;
inline constexpr platform::Message JCOM_MODEL_PATH_CHANGED = 0x5508;
inline constexpr platform::Message JCOM_OPEN_LINK = 0x5509;
inline constexpr platform::Message JCOM_NOTIFY = 0x5510;
using scene::JCOM_REFRESH_POSE;
inline constexpr platform::Message JCOM_REFRESH_ATTR = 0x5512;
inline constexpr platform::Message JCOM_REFRESH_TREE = 0x5513;
inline constexpr platform::Message JCOM_REFRESH_LIGHT = 0x5514;
inline constexpr platform::Message JCOM_REFRESH_EXCOM = 0x5515;
inline constexpr platform::Message JCOM_REFRESH_SEARCH = 0x5516;
inline constexpr platform::Message JCOM_IMAGE_PICKED = 0x5518;
inline constexpr platform::Message JCOM_OPEN_MODEL = 0x5600;
inline constexpr platform::Message JCOM_DROP_ITEM = 0x5601;
inline constexpr platform::Message JCOM_EXCOM_DUE = 0x5620;
inline constexpr platform::Message JCOM_EXCEL_DATA = 0x5621;
inline constexpr platform::Message JCOM_QUERY_VIEW = 0x5622;
inline constexpr platform::Message JCOM_HIT_TEXT = 0x5623;
// Sent to the owner before a drop replaces a modified model: the answer 1
// lets the model go (saved or not, as the user chose); any other keeps it.
inline constexpr platform::Message JCOM_ASK_REPLACE_MODEL = 0x5624;
// Posted to the view's own window: shows the formula loop message.
inline constexpr platform::Message JCOM_CALC_LOOP = 0x5625;
inline constexpr platform::Message JCOM_PLAY_POSE = 0x5702;
inline constexpr platform::Message JCOM_PLAY_RESTART = 0x5703;
inline constexpr platform::Message JCOM_DISP_MAX = 0x5708;
inline constexpr platform::Message JCOM_DISP_REDRAW = 0x5709;
inline constexpr platform::Message JCOM_WIN_LAYOUT_A = 0x570A;
inline constexpr platform::Message JCOM_VIEW_AROUND = 0x5704;
inline constexpr platform::Message JCOM_VIEW_WALK = 0x5705;
inline constexpr platform::Message JCOM_VIEW_HEAD = 0x5706;
inline constexpr platform::Message JCOM_VIEW_CENTER = 0x5707;
inline constexpr platform::Message JCOM_PLAY_STOP = 0x570C;
inline constexpr platform::Message JCOM_VIEW_TSUBAME = 0x570D;
inline constexpr platform::Message JCOM_VIEW_TSUBAME_OFF = 0x570E;
inline constexpr platform::Message JCOM_EYE_SET = 0x5710;
inline constexpr platform::Message JCOM_EYE_OUT = 0x5711;
inline constexpr platform::Message JCOM_VIEW_SKY = 0x5728;
// The twenty edit tool commands: trunk moves from 0x5741 and rotations from
// 0x5748, item moves from 0x5751 and rotations from 0x5758.
inline constexpr platform::Message JCOM_MTX = 0x5741;
inline constexpr platform::Message JCOM_RTX = 0x5748;
inline constexpr platform::Message JCOM_RTZ = 0x574A;
inline constexpr platform::Message JCOM_RTYZ = 0x574D;
inline constexpr platform::Message JCOM_MLX = 0x5751;
inline constexpr platform::Message JCOM_RLYZ = 0x575D;
inline constexpr platform::Message JCOM_DISP_WIRE = 0x5712;
inline constexpr platform::Message JCOM_DISP_TRANSPA = 0x5713;
inline constexpr platform::Message JCOM_COPY_TRUNK = 0x5720;
inline constexpr platform::Message JCOM_COPY_TRUNK_TREE = 0x5721;
inline constexpr platform::Message JCOM_DELETE_TRUNK = 0x5723;
inline constexpr platform::Message JCOM_DELETE_TRUNK_TREE = 0x5724;
inline constexpr platform::Message JCOM_DELETE_SELECTED = 0x5725;
inline constexpr platform::Message JCOM_SET_SHADOW_TREE = 0x5726;
inline constexpr platform::Message JCOM_PASTE = 0x5727;
// The image tools; each code is also the current tool code it leaves.
inline constexpr platform::Message JCOM_IMAGE_PASTE = 0x5729;
inline constexpr platform::Message JCOM_IMAGE_GET = 0x572A;
inline constexpr platform::Message JCOM_IMAGE_DELETE_FACE = 0x572B;
inline constexpr platform::Message JCOM_IMAGE_DELETE_LEAVES = 0x572C;
inline constexpr platform::Message JCOM_IMAGE_DELETE_TRUNK = 0x572D;
inline constexpr platform::Message JCOM_ACTION_LEAVES_DISP = 0x5A02;
inline constexpr platform::Message JCOM_LENS_TEXT = 0x5A01;
inline constexpr platform::Message JCOM_PASTE_UNDER = 0x5A03;

inline constexpr int kViewTextSize = 1024;
// The current model's folder and name: any path the path functions make.
inline constexpr int kModelPathSize = kPathResultMax + 1;
inline constexpr int kShapeKeywordSlots = 32;
inline constexpr int kShapeKeywordSize = 32;
inline constexpr int kAttributeColumnMax = 1000;
inline constexpr int kStopwatchSlots = 128;
inline constexpr int kMarkerCount = 5;

// AVI and image capture settings (movie and still frames of the view).
struct CaptureSettings {
  char movie_file[kViewTextSize] = {};
  char image_path[kViewTextSize] = {};
  std::int32_t frame_width = 640;
  std::int32_t frame_height = 480;
  std::string target_item = "camera";
  std::string target_content = "*";
  std::int32_t target_switch = 1;
  std::int32_t frame_step = 3;
  // The recording-format choices kept in the settings file.
  std::int32_t file_type = 1;      // continuous images: the BMP/PNG choice
  std::int32_t write_movie = 1;    // write an AVI file
  std::int32_t write_images = 0;   // write continuous image files
  std::int32_t skip_frames = 0;    // frame skipping switch
  std::int32_t clean = 0;          // clean-recording switch
  std::int32_t folder_choice = 0;  // where the AVI file goes
  std::int32_t fps = 30;
};

// One named set of command lines of a model ("excoms" block).
struct ExcomSet {
  std::vector<std::string> lines;
  std::string name;
  double start_delay = 0;  // seconds after the previous set in a sequence
  double duration = 0;     // seconds
};

// A name registered by a "pushref" line and the trunk it stands for.
struct PushedRef {
  std::string name;
  int trunk = -1;
  int number = 0;  // read and kept; it steers nothing
};

// One open "{" block of the model reader.
struct ReaderBlock {
  XTrunk* trunk = nullptr;
  std::string label;
  std::unique_ptr<COBJECTA> scratch;
  // A not-real trunk's block the kept lines have closed ahead of a real
  // trunk read in it: its own "}" is not kept and leaves the current trunk
  // as it is.
  bool closed_among_kept_lines = false;
  // 1 + the index of the innermost not-real trunk's block at or below this
  // one, 0 for none: what the kept lines close is found without a walk of
  // a deep stack of real blocks.
  std::size_t template_level = 0;
};

struct SectionPlane {
  std::int32_t on = 0;
  ScenePoint point{0, 0, 0};
  ScenePoint axes[3] = {};
  std::int32_t axis = 0;
  std::int32_t reversed = 0;
  std::int32_t frame_available = 0;  // a frame was taken from an item
  MaterialColor colour;
  double drag_step = 10.0;
};

struct LightSettings {
  int sun_colour = 0;
  int head_colour = 0;
  double stored_lens = 0;
  std::string last_light_path;  // kept whole, however long the model's set line
  double sun_factors[3] = {};   // ambient, diffuse, specular
  double head_factors[4] = {};  // ambient, diffuse, specular, attenuation
  double light_factor = 1.0;    // item parameter 42 "light"
  double light_level = 1.0;
};

struct ShadowSettings {
  std::int32_t on = 0;
  std::int32_t day = 0;       // day of the year 0..364
  double time_of_day = 0;     // hours
  double north = 0;           // degrees 0..360
  int colour = 0x212121;
  double translucency = 0.7;
  double latitude = 35.6894;
  double longitude = 139.6917;
};

struct WindowLayout {
  int left = 0, top = 0, right = 0, bottom = 0;
  int fixed_width = 0, fixed_height = 0;  // 0 or less: fill the owner
  int laid_out_width = 0, laid_out_height = 0;
  int laid_out_stereo = 0;
};

// Timed work of the view: the two queues, the waiting action groups, the
// tick's state and the animation clock's pause offset.
struct ActionState {
  std::vector<TimedCommand> timed_commands;
  std::vector<ScheduledEvent> scheduled_events;
  std::vector<ActionGroupPtr> groups;  // waiting for their start
  platform::WindowHandle excom_window = platform::WindowHandle::none;  // receives JCOM_EXCOM_DUE
  XTrunk* hidden_camera_trunk = nullptr;  // hidden during a camera flight
  std::int32_t hidden_camera_visible = 0;
  platform::LocalTime chain_base{};  // base of relative ("+"/"-") times
  platform::LocalTime last_tick{};   // the stamp every step of one tick uses
  std::int32_t last_step_result = 0;
  bool stepping = false;        // a tick's step runs: a nested tick is dropped
  bool model_replaced = false;  // a hit action opened another model in this step
  bool stopped = false;         // actions were stopped in this step: what starts now waits for the timer
  // The clock runs this many milliseconds behind the local time: the time
  // spent paused, so that everything timed goes on where it stood.
  double paused_ms = 0;
};

// Indices the view keeps into its trunk table; a deletion shifts them.
struct TrunkIndices {
  std::int32_t registered_faces[6] = {-1, -1, -1, -1, -1, -1};  // source, target (trunk, item, face)
  std::int32_t drag_frame[3] = {-1, -1, -1};                    // last drag frame's trunk, item, face
  std::int32_t first_created = -1;
  std::int32_t press[2] = {-1, -1};  // trunk and item at the last navigate press
};

class XView : public scene::SceneHost {
 public:
  XView(platform::WindowHandle owner, void* instance);
  ~XView() override;
  XView(const XView&) = delete;
  XView& operator=(const XView&) = delete;

  // --- Windows (window registry, messages, layout) ---
  static XView* FromWindow(platform::WindowHandle window);
  static XView* ViewOfWindow(platform::WindowHandle window) { return FromWindow(window); }
  platform::LResult OnWindowMessage(platform::WindowHandle window, platform::Message message,
                                    platform::WParam w, platform::LParam l);
  platform::LResult HandleViewMessage(platform::WindowHandle window, platform::Message code,
                                      platform::WParam w, platform::LParam l);
  platform::LResult NotifyOwner(int code, platform::WParam w, platform::LParam l, int code2, int code3,
                                int code4, int code5, int code6, int code7, int code8);
  // Tells the owner that the tree changed: the tree window and every table
  // shown from it are filled again, as after a delete in the main view.
  void NotifyTreeChanged();
  XView* SetWindowLayout(int left, int top, int right, int bottom, int fixed_width, int fixed_height);
  void LayoutWindows(int ignored, int cx, int cy);
  void CycleStereoMode();
  // Runs the text a client lent under "exeldata-<number>" and answers the
  // requester with the data message.
  platform::LResult ExchangeSpreadsheetData(platform::WindowHandle requester, int number);
  void ApplySpreadsheetData(const char* text, int* first, int* second);
  void HideComment();
  static void SetWaitCursor();
  static void RestoreCursor();

  // --- The camera record ---
  static ViewProjection* CreateCameraRecord();
  static ViewProjection* CreateProjection() { return CreateCameraRecord(); }
  static void ResetCamera(ViewProjection* camera);
  static void FreeCamera(ViewProjection* camera);
  static void CopyProjection(ViewProjection* destination, const ViewProjection* source);
  void InitShadowDefaults();
  void UpdateMenuScale();
  // --- The camera (xview/view) ---
  int SetCamera(const ScenePoint& eye, const ScenePoint& look_at, double lens, int check);
  double WalkBlockDistance(const ScenePoint& from, const ScenePoint& toward);
  int FlyTo(const ScenePoint& look_at, int mode, const ScenePoint* eye, double seconds, double lens, double curve,
            double distance);
  // One tick of a running flight; 1 while it goes on.
  int StepFlight();
  int LookAtTrunk(XTrunk* trunk, int select, const ScenePoint* look_at, int mode, const ScenePoint* eye,
                  double seconds, double curve, double distance);
  int FitViewToModel(double seconds);
  // A fit made before the window had a size, made again at its first size
  // unless the camera has moved since (LayoutWindows calls it).
  void RefitAtFirstSize();
  void SetLens(double millimetres);
  void SetLensFromViewHeight(double height);
  void SendLensText();
  void UpdateViewAngles();
  void UpdateViewMatrices() { UpdateViewAngles(); }
  void ApplyCameraToModel(double eye_offset);
  void SetGLCamera(double eye_offset) { ApplyCameraToModel(eye_offset); }
  double StereoEyeOffset(double eye_offset) const;
  void UpdateEyeMarker();

  // --- Projection, drawing and redraw (xview/view) ---
  int SetupProjection(int selection_colour);
  int PrepareView(int selection_colour) { return SetupProjection(selection_colour); }
  void SetFrameValues();
  void Redraw(int flag);
  void DrawWithOpenGL(int flag);
  void DrawFrame(platform::gl::WindowTarget* target, double eye_offset);
  void DrawWithEyeShift(platform::gl::WindowTarget* target, double eye_offset) { DrawFrame(target, eye_offset); }
  // One eye's picture at the viewport size as a 24-bit DIB block (null on
  // failure); the red-cyan picture of both eyes in the main window.
  platform::MemHandle RenderEyeImage(double eye_offset);
  void DrawAnaglyph(int grey);
  // The software engine: faces far to near into a memory bitmap copied to
  // the main window.
  void PaintFacesSoftware(platform::Dc* dc);
  void DrawWithSoftware();
  int ApplyWireframeSwitch();
  void ToggleWireDisplay();
  // Hides the marker boxes, creating them on first use, and shows those of
  // the selection while the axis display is on.
  void UpdateMarkers();
  int SetSectionFromItem(int trunk_index, int item_index);
  int ApplySectionPlane(int on);
  // Unit vector towards the sun for the shadow settings, turned by the
  // north angle.
  ScenePoint SunShadowDirection() const;
  // The shadow light: the sun light towards the sun's direction, or off.
  void ApplySunShadow();
  void ApplyShadowColour();
  void CountModelElements();
  void DrawProgressLine(int x, int row, const char* text);
  int MeasureModel();
  int ModelExtent() { return MeasureModel(); }
  char* StatusText(char* out);
  void SendStatusText();
  // --- Trunk colours and display switches (xview/view) ---
  int PropagateTrunkColors(XTrunk* trunk, int inherited);
  int PropagateReferColours(XTrunk* trunk, int inherited) { return PropagateTrunkColors(trunk, inherited); }
  void UpdateNearTrunks();
  void UpdateNearLookAtDisplay() { UpdateNearTrunks(); }
  int ShowActionItems(int mode);
  void CycleTranslucentMode();
  int RestoreShownItems();
  void ResetShownFlags();

  // --- The trunk table ---
  int GrowTrunkTable();
  int NewTrunk(const ScenePoint* position, const ScenePoint* rotation, const ScenePoint* base_position,
               const ScenePoint* base_rotation, const char* name);
  int AddLeavesFromRecord(int trunk_index, const COBJECTA* record, int tag);
  int CreateBoxTrunk(const double* point, double width, double depth, double height, double base_height,
                     int colour);
  int DeleteTrunkAt(int index, int edit);
  // Drops every reference the view keeps to an item about to be deleted
  // alone (the copied part, the eye link, the comment, waiting actions).
  void ForgetItem(const XLeaves* item);
  int DeleteTrunkTree(XTrunk* trunk, int recursive);
  // Deletes the trunks with their subtrees at once (a trunk inside an
  // earlier one's subtree, or the root, is passed over); how many of them
  // went. The tree after it is the one their deletes one by one would leave.
  // The list is the call's own: a trunk's children() may be passed.
  int DeleteTrunkTrees(std::vector<XTrunk*> tops);
  XTrunk* GetTrunk(int index) const;
  XTrunk* FindTrunkById(int id) const;
  // Depth first from the start trunk: the first matching trunk's index, 0 for none.
  int FindFirstMatchingTrunk(const CondList* conditions, int start) const;
  // Deletes the trunks read as not real, handing their children on to
  // their parents with the placement they had; the count deleted. Every
  // read that calls it places the world from the root when it ends, so the
  // world matrices are left to that.
  int RemoveNotRealTrunks();
  COBJECTA* NewObjectRecord(const COBJECTA* source, XTrunk* trunk);
  static void DeleteObjectRecord(COBJECTA* record);

  // --- Shared strings ---
  int FindSharedString(const char* text) const;
  void GrowSharedStrings();

  // --- The model ---
  XTrunk* BuildEmptyModel();
  void ClearModel();
  void ResetModel();
  void NewModel();
  void ResetViewState();
  void ResetAnimationState();
  void SetRootModified();
  int RefreshDisplayFlags();

  // --- scene::SceneHost ---
  int TrunkCount() const override { return trunk_count; }
  XTrunk* TrunkAt(int index) const override { return GetTrunk(index); }
  XTrunk* RootTrunk() const override { return root; }
  void StoreRootTrunk(XTrunk* trunk) override;
  int MarkModified(XTrunk* trunk) override;
  int MarkItemModified(XTrunk* owner, const XLeaves* item) override;
  bool MarkSuppressed() const override { return mark_suppression != 0; }
  void SetMarkSuppressed(bool on) override { mark_suppression = on ? 1 : 0; }
  int InternString(const char* text) override;
  const char* StringAt(int index) const override;
  char* AbsoluteAttributePath(char* old, const char* path, const XTrunk* trunk) override;
  char* RelativeAttributePath(char* old, const char* path, const XTrunk* trunk) override;
  char* AbsoluteReferencePath(char* old, const char* path, const XTrunk* trunk) override;
  char* RelativeReferencePath(char* old, const char* path, const XTrunk* trunk) override;
  int RelativePathMode() const override { return relative_path_mode; }
  int ResolveModelPath(const char* path, std::string& resolved, std::string* copy, int flag) override;
  std::string EvaluateAttributeCalc(std::string_view current, XTrunk* trunk, const char* name,
                                    const char* formula) override;
  bool ComputingRow(const XTrunk* trunk, const char* name) const override;
  void ParseRangeList(const char* text) override;
  int IsInRangeList(int value) const override;
  std::string ShapePropertyText(XLeaves* item, int row) override;
  platform::LocalTime GetNow() override;
  int InterpolateByTime(const platform::LocalTime& now, double a, double b, const platform::LocalTime& start,
                        double duration_ms, double* value, double curve) override;
  int AddActionGroup(const char* text, XLeaves* item, const platform::LocalTime& stamp) override;
  void StartAnimationTimer() override;
  void NotifyOwner(platform::Message message, platform::WParam w, platform::LParam l) override;
  char* MakeUniqueName(char* buffer, int size) override;
  void TrunkMade(const XTrunk* trunk) override { trunk_names.Made(trunk); }
  void TrunkRenamed(const XTrunk* trunk) override { trunk_names.Renamed(trunk); }
  void TrunkGone(const XTrunk* trunk) override { trunk_names.Gone(trunk); }
  XTrunk* FindReferAncestor(XTrunk* trunk) override;
  // The trunk whose file holds the trunk's line, with its attribute and
  // pose rows and its items (but those a reference's own file puts on the
  // reference): the root's, or a reference's. A trunk in the block after a
  // refer line is held where that line is, at any depth.
  XTrunk* FindFileHolder(XTrunk* trunk);
  struct TrunkHolders {
    XTrunk* refer;  // FindReferAncestor
    XTrunk* file;   // FindFileHolder
  };
  TrunkHolders FindHolders(XTrunk* trunk);
  // The trunk whose file would hold the line of the child under parent.
  XTrunk* FileHoldingChild(XTrunk* parent, const XTrunk* child);
  // FindFileHolder without keeping the answer.
  const XTrunk* LineHolder(const XTrunk* trunk) const;
  void ForgetReferHolders() override { ++tree_epoch; }
  void KeepReferHolders(bool on) override;
  int ApplyTrunkColor(int trunk_number) override;
  int ApplyTrunkTransparency(int trunk_number) override;
  void ApplyTrunkHighlight(int trunk_index, XTrunk* trunk) override;
  void MarkSelectionFamily() override;
  platform::MemHandle RenderToDib(int width, int height) override;
  // A screen-text command for the bridge's 16 slots; 0 without a bridge.
  int ShowScreenText(const char* command);
  CBusMDL* Bridge() override { return bridge.get(); }
  ViewProjection* Projection() override { return projection; }
  void LookAtPoint(ScenePoint* out) const override;
  void ExtendDrawingExtent(const ScenePoint& world_point) override;
  const char* ShapeKeyword(int kind) const override;
  int SelectedTrunk() const override { return selection[0]; }
  int ColouringMode() const override { return colouring_mode; }
  int WireframeSwitch() const override { return wireframe; }
  int OneShotEditKind() const override { return one_shot_edit_kind; }
  int CadImportFlag() const override { return cad_import; }
  double LightFactor() const override { return lights.light_factor; }
  void SetLightFactor(double factor) override { lights.light_factor = factor; }
  int ReloadFlag() const override { return reload_flag; }
  int RebuildSwitch() const override { return rebuild_switch; }
  void SetRebuildSwitch(int on) override { rebuild_switch = on; }
  double WindowScale() const override { return window_scale; }
  int BackgroundColour() const override { return background_colour; }
  double LightLevel() const override { return lights.light_level; }
  double MenuScreenHeight() const override { return menu_screen_height; }
  bool MovieFrameSize(int* width, int* height) const override;
  const char* WorkFolder() const override { return work_folder; }

  // --- Picking and selection ---
  // Points are packed x low, y high (32 bits each); outputs may be null.
  XTrunk* PickAt(std::int64_t point, int* trunk_index, int* item_index, int* face_index, int filter,
                 int extra_filter, ScenePoint* hit);
  // As PickAt with trunk `excluded` and its subtree left out of the pick.
  XTrunk* PickExcluding(std::int64_t point, int* trunk_index, int* item_index, int* face_index, int filter,
                        int extra_filter, ScenePoint* hit, int excluded);
  // The same with several trunks and their subtrees left out.
  XTrunk* PickExcluding(std::int64_t point, int* trunk_index, int* item_index, int* face_index, int filter,
                        int extra_filter, ScenePoint* hit, const std::vector<XTrunk*>& excluded);
  XTrunk* PickBySoftware(std::int64_t point, int* trunk_index, int* item_index, int* face_index, ScenePoint* hit,
                         int filter);
  XLeaf* PickFaceOfItem(std::int64_t point, XLeaves* item, ScenePoint* hit, int* face_index);
  int IntersectPickRayWithFace(std::int64_t point, XLeaf* face, ScenePoint* out);
  // ray[0] the eye, ray[1] the unit direction through the point.
  int ScreenRay(std::int64_t point, ScenePoint ray[2]);
  XLeaves* ItemAtPoint(std::int64_t point);
  void SelectTrunk(int trunk_index, int item_index, int face_index);
  XTrunk* GetSelectedTrunk() const;
  bool HasSelectedFace() const;
  // Marks every descendant 1 and refreshes its display and highlight.
  void MarkDescendants(XTrunk* trunk);
  // Marks every descendant 1 only; the trunk's child count.
  int MarkDescendantsOnly(XTrunk* trunk);
  void ApplySelectionColor();
  XTrunk* SetTrunkSwitch(int trunk_index, int value);
  void SetSubtreeShownInModel(XTrunk* trunk, int shown);
  int HideTrunkTreeAt(std::int64_t point);
  int HideLayerAt(std::int64_t point);
  int HideTrunkAt(std::int64_t point);
  int HideByAttributeOfPicked(std::int64_t point, const char* key);
  void HideLayer(XTrunk* trunk, const char* layer);
  void HideByAttributeValue(XTrunk* trunk, const char* key, const char* value);
  void InvertVisibility();
  void SearchNext();
  int FindTrunkByAttribute(const char* name, const char* value, int first);
  void AssignTrunkIds(XTrunk* trunk, int* next_id, int recursive);
  int RebuildTrunkItems(int trunk_index);
  // The model's top-level trunks are replaced by opening the file as the
  // model, which the callers do (DropReplacesModel); -1 when the replace
  // would make a file read itself, refused with a box before any change.
  int ReplaceTrunkByModel(int trunk_index, const char* path);
  int CreateCameraObject();
  // Hover pop-up
  XLeaves* ShowHoverText(std::int64_t point, int kind);
  void ShowHoverPopup(const char* text, std::int64_t point, int line_gap, int font_height, int margin);
  void HideHoverPopup() { HideComment(); }
  // The pop-up speaks of the picture it was shown over: a picture drawn
  // from another camera, or with another item under its mouse point, takes
  // it away.
  void HideHoverOverNewPicture();
  std::string TrunkAttributeText(XTrunk* trunk);
  static std::string FormatColumns(std::string text, const char* first, int first_width, const char* second,
                                   int second_width, const char* third, int third_width);
  static int CutColumnPiece(const char* text, char* buffer, int width);
  std::string search_name, search_value;
  std::int32_t hover_dark = 0;
  std::int32_t hover_opacity = 255;
  platform::WindowRect hover_place;
  std::unique_ptr<platform::RasterDc> hover_picture;  // what the comment window shows
  // The camera (eye, look-at point, roll, view height, screen size) and
  // the mouse point the pop-up was shown for.
  std::array<double, 10> hover_camera{};
  std::int64_t hover_point = 0;

  // --- Edit ---
  void SetEditReferenceAtCursor();
  void SetEditReferenceAt(std::int64_t point);
  void SetEditFrame(int trunk_index, int item_index, int face_index, const ScenePoint& picked, int store);
  void ShowWorkPlaneMarker(const SceneMatrix& matrix);
  int DragSelected(XTrunk* trunk, std::int64_t previous, std::int64_t current);
  int ApplyDragToItem(XTrunk* trunk, int kind, int tool, double ex, double ey, double ez);
  // The drag deltas of the mouse point in the work plane and vertically
  // from the drag reference point; both move that point along.
  void MouseToWorkPlane(std::int64_t point, ScenePoint* delta, XTrunk* trunk);
  void MouseToVertical(std::int64_t point, ScenePoint* delta);
  int MoveItemBy(XLeaves* item, double dx, double dy, double dz);
  int RotateItemBy(XLeaves* item, double rx, double ry, double rz);
  int WorldToLeaves(const ScenePoint& world_point, int trunk_index, int item_index, ScenePoint* out);
  int LeavesToWorld(const ScenePoint& world_point, int trunk_index, int item_index, ScenePoint* out) {
    return WorldToLeaves(world_point, trunk_index, item_index, out);
  }
  void FollowEyeMarker(XTrunk* trunk);
  int PutTrunkOnPickedFace(int trunk_index, std::int64_t point);
  void PutSelectedOnPickedFace();
  void MoveByFaceAlignment();
  // A file dropped at "x,y,path" (screen point); with Alt it becomes the
  // model, once the owner lets a modified one go. 0 when refused.
  int DropItemAt(const char* text);
  std::int32_t hit_action_mode = -1;
  std::int32_t work_plane_mesh = 0;
  _OfuPosition* work_plane_marker = nullptr;
  double eye_marker_distance = 0;
  ScenePoint registered_point{0, 0, 0}, target_point{0, 0, 0};
  std::int32_t registered_item_moved = -1;  // the registered item, or 0 for the trunk

  // --- Face images, trunk copies and deletions (xview/edit/) ---
  // The image tools at a packed window point (x low, y high, 16 bits each);
  // each leaves its code as the current tool for the Alt + click repeat.
  void PasteImageAt(platform::LParam point);
  void GetFaceImageAt(platform::LParam point);
  void DeleteFaceImageAt(platform::LParam point);
  void DeleteLeavesImagesAt(platform::LParam point);
  void DeleteTrunkImagesAt(platform::LParam point);
  // Image files dropped on the main window go onto the face under the point.
  void OnDropFiles(platform::WParam files, platform::LParam point);
  // The face's entry showing old_name (any kind) becomes an image entry of
  // new_file and the face's polygons take its texture in place, without a
  // rebuild. 0 when a name is empty, else 1.
  int ReplaceFaceImage(int trunk_index, int item_index, int face_index, const char* old_name, const char* new_file);
  // The image on the one face, reusing an entry that covers exactly that
  // face; the trunk index.
  int PasteImageOnFace(const char* file, int trunk_index, int item_index, int face_index);
  // ReplaceFaceImage over the item's faces (range 1) or over the faces of
  // every item of the trunk but its head (range 2); the trunk index.
  int ReplaceImageOnFaces(const char* new_file, const char* old_name, int trunk_index, int item_index,
                          int face_index, int range);
  // The item rebuilt from its record after its paste list changed.
  void RebuildItemPastes(XLeaves* item);
  // What every image tool does after a change to the trunk.
  void RefreshAfterImageChange(XTrunk* trunk);
  // Model text of the trunk (with its subtree when with_children is 1) on
  // the clipboard, placed at the origin unless Shift is held.
  void CopyTrunkToClipboard(XTrunk* trunk, int with_children, int into_refers);
  void CopyTrunkByIndex(int index);
  void CopyTrunkTreeByIndex(int index);
  // Copies of the source's children, with their subtrees, under the destination.
  void CopyChildTrunks(XTrunk* source, XTrunk* destination);
  void DeleteTrunkByIndex(int index);
  void DeleteTrunkTreeByIndex(int index);
  void SetShadowOfTrunkTree(int index, int value);
  void SetShadowRecursive(XTrunk* trunk, int value);
  void PasteCadUnderIndex(int index);

  // --- Fields, in the object's order ---
  XLeaves* comment_object = nullptr;
  char program_folder[kViewTextSize] = {};
  std::int32_t around_only = 0;
  std::int32_t around_only_at_press = 0;
  // Trunks, items, faces, triangles: each hidden, visible, really shown.
  std::int32_t statistics[12] = {};
  std::int32_t m_image_make_sw = 1, m_image_width = 100, m_image_height = 250;
  std::int32_t current_tool = 0;
  platform::LParam last_menu_points[2] = {};
  char temporary_folder[kViewTextSize] = {};
  std::int32_t notification_switch = 0;
  std::int32_t relative_path_mode = 1;
  char shape_keywords[kShapeKeywordSlots][kShapeKeywordSize] = {};
  std::int32_t rebuild_switch = 0;
  XLeaves* copied_item = nullptr;
  CaptureSettings capture;
  double m_eye_maxmsec = 0.3;
  std::int32_t image_paste_range = 3;
  char drop_image_file[512] = {};
  std::int32_t m_check_dsize_sw = 0;
  double m_edit_dsize_w = 0, m_edit_dsize_h = 0;
  std::int32_t recording = 0, recording_clock = 0;
  std::int32_t wandering = 0;
  // Set while the program closes: a walk asked for then would outlive it.
  std::int32_t walks_barred = 0;
  std::int32_t wireframe = 0;
  std::int32_t colouring_mode = 0;
  std::int32_t read_only_login = 0;
  std::string user_name;  // empty: nobody logged in
  std::int32_t run_number = 0;
  std::string lock_holder;
  std::int32_t user_flag = 0;
  std::vector<std::string> attribute_columns;  // at most kAttributeColumnMax
  std::int32_t m_up_atr_with_unit = 0;
  void* instance = nullptr;
  platform::WindowHandle owner_window = platform::WindowHandle::none;
  platform::WindowHandle main_window = platform::WindowHandle::none;
  platform::WindowHandle second_window = platform::WindowHandle::none;
  platform::WindowHandle last_input_window = platform::WindowHandle::none;
  char open_folder[kModelPathSize] = {};
  char model_folder[kModelPathSize] = {};
  char model_file_name[kModelPathSize] = {};
  char m_help_path[kViewTextSize] = {};
  char work_folder[kViewTextSize] = {};
  FolderStackNode* folder_stack = nullptr;
  std::int32_t selected_line = -1;  // model-file line of the selected item, -1 for none
  std::int32_t m_xview_read_limit = -1, loaded_item_count = 0;
  // Whether the read limit left a line unread since the count was cleared:
  // the model then holds less than its files, and a save writes less.
  bool read_limit_cut = false;
  XTrunk* root = nullptr;
  std::vector<ReaderBlock> block_stack;
  // Levels below the text being read: its "}" lines never pop them.
  std::size_t block_floor = 1;
  std::unique_ptr<CBusMDL> bridge;
  std::int32_t axis_display = 0;
  std::unique_ptr<platform::gl::WindowTarget> main_dc, second_dc;
  std::int32_t stereo_mode = 0;
  double m_sub_base_kyori = 65.0;
  double view_scale = 1.0;
  std::int32_t trunk_count = 0, trunk_capacity = 0;
  std::unique_ptr<XTrunk*[]> trunk_table;
  ShadowSettings shadow;
  int background_colour = 0;
  LightSettings lights;
  std::int32_t default_lens = 55;
  int m_default_back_color = 0;
  ViewProjection* projection = nullptr;
  double press_seconds = 0, first_move_seconds = 0;
  std::int64_t press_counter = 0;
  std::int32_t press_pending = 0;
  XTrunk* view_linked_trunk = nullptr;
  SectionPlane section;
  XLeaves* eye_linked_item = nullptr;
  std::int32_t cursor_kind = 0;
  std::int32_t move_target_kind = 0;
  std::int32_t mouse_mode = 1;
  std::int32_t base_editing = 0;
  std::int32_t one_shot_edit_kind = -1;
  std::int32_t navigation_mode = 1;
  std::int32_t edit_tool = 3;
  std::int32_t selection[3] = {-1, -1, -1};  // trunk, item, face
  double press_placement[3] = {};
  std::int32_t drag_state = 2;
  platform::LParam press_point = 0, previous_point = 0, current_point = 0;
  double drag_reference[2][3] = {};
  TrunkIndices indices;
  ScenePoint drag_point{0, 0, 0}, drag_normal{0, 0, 0};
  SceneMatrix drag_frame, drag_frame_inverse;
  void* default_light = nullptr;
  std::int32_t m_jump_free = 0;
  double screen_scale = 1.0;
  ActionState actions;
  double flight_time = 0.3;
  std::int32_t jump_open = 0;
  std::int32_t mark_suppression = 0;
  // Bumped whenever a refer holder kept in a trunk may no longer hold.
  std::uint32_t tree_epoch = 1;
  std::vector<XTrunk*> holder_path;  // scratch of FindHolders
  std::int32_t holder_keeping_walks = 0;
  TrunkNameIndex trunk_names;
  int timer_slot = -1;
  double frames_per_second = 30.0;
  std::vector<ExcomSet> excom_sets;
  std::int32_t excom_current = -1;
  platform::WindowHandle comment_window = platform::WindowHandle::none;
  std::string comment_text;
  std::int32_t m_comment_disp_sw = 1;
  double comment_scale = 1.0;
  platform::LocalTime pause_stamp{};
  double stopwatches[kStopwatchSlots] = {};
  std::int32_t search_position = 1;
  double drag_frame_point[3] = {};
  std::int32_t walk_collision = 0;
  std::vector<std::string> strings;  // the shared string table; 0 is "clear"
  std::vector<std::pair<int, int>> range_list;
  std::uint64_t last_key_down = 0;
  platform::LocalTime click_action_stamp{};
  std::int32_t action_items_shown = 0;
  std::int32_t colour_scope = -1;  // refer depth while colours are handed down

  // Further view state.
  std::int32_t current_trunk = -1;  // the model reader's
  std::int32_t load_mode = 1;
  std::int32_t not_real_reading = 0;  // the reader's not-real section flag
  std::int32_t gdi_drawing = 0;
  std::int32_t engine = 0;  // 0 OpenGL, 1 software painter
  std::int32_t cad_import = 0;
  std::int32_t reload_flag = 0;
  std::int32_t world_mesh = 0;
  int grid_colour = 0xFFFFFF;
  void* ground_grid = nullptr;
  _OfuPosition* marker_shapes[kMarkerCount] = {};
  double menu_screen_height = 1000.0;
  double window_scale = 1.0;
  std::int32_t drop_replaces_references = 0;
  std::vector<PushedRef> pushed_references;  // "pushref" names, following trunk deletions
  std::int32_t unique_counter = 0;
  platform::LocalTime last_stamp{};
  WindowLayout layout;
  int eye_from_file = 0;
  ScenePoint file_eye{1, -2, 1}, file_look_at{0, 0, 0};
  CameraState camera;
  double last_redraw_seconds = 0;
  BoundingBox drawing_extent{};  // what the last drawing covered

  // --- Input: mouse, wheel, keys, navigation, camera operations (xview/input/) ---
  // Routes the main window's mouse, wheel and key messages; true when taken.
  bool RouteInputMessage(platform::Message message, platform::WParam w, platform::LParam l);
  void OnLButtonDown(platform::LParam point);
  void OnLButtonUp(platform::LParam point);
  void OnLButtonDblClk(platform::LParam point);
  void OnMButtonDown(platform::LParam point);
  void OnMButtonUp(platform::LParam point);
  void OnMouseMove(platform::LParam point);
  void OnRButtonDown(platform::LParam point);
  int OnMouseWheel(unsigned key_flags, int delta, platform::LParam point);
  void OnNavigateWheel(int delta);
  void OnEditWheel(int delta) { OnNavigateWheel(delta); }
  void OnNavigateButtonDown(platform::LParam point);
  void OnNavigateMouseMove(platform::LParam point);
  void OnNavigateButtonUp(platform::LParam point);
  void OnNavigateDoubleClick(platform::LParam point);
  void OnEditButtonDown(platform::LParam point);
  void OnEditMouseMove(platform::LParam point);
  void OnEditButtonUp(platform::LParam point);
  // The hide tool of the current tool code at the point.
  void RunAltTool(platform::LParam point);
  // The hover text a mouse move without a button shows: attributes with
  // Shift, the comment with Ctrl or while comments are on.
  void ShowHoverOnMove(platform::LParam point);
  // Shows the hover text of the kind for what lies under the mouse.
  XLeaves* ShowHoverAtCursor(int kind);
  // The Alt drag of the section plane along its axis.
  void MoveSectionPlane(platform::LParam from, platform::LParam to);
  // Shows again the items the around-only display hid.
  void RestoreItemVisibility();
  void SetViewAround();
  void SetViewWalk();
  void SetViewHead();
  void ToggleViewCenter();
  // 0 for a code that names no tool; moves prepare the drag frame at the
  // mouse.
  int SetEditTool(int command);
  int NavigationStep(const platform::LParam* previous, const platform::LParam* current, int wheel, int key);
  int NavigateStep(const platform::LParam* previous, const platform::LParam* current, int wheel, int key) {
    return NavigationStep(previous, current, wheel, key);
  }
  int DollyEye(double a, double b);
  int OrbitAzimuth(double a, double b);
  int OrbitElevation(double a, double b);
  int WalkForward(double a, double b, int horizontal);
  int WalkSideways(double a, double b);
  int MoveVertical(double a, double b);
  int TurnHead(double a, double b);
  int TiltHead(double a, double b);
  int StepLens(int x);
  int LinkEyeToObject(XTrunk* trunk, XLeaves* item);
  void EyeOut() { eye_linked_item = nullptr; }
  // Stands at the picked floor or in front of the picked wall (head mode).
  void LookAtPickedPoint(platform::LParam point, int flight_mode);
  void LookAtPickedKeepDistance(platform::LParam point);
  void LookAtClickedPoint(platform::LParam point);
  // 1 when the selected trunk was deleted, 0 without a selection.
  int DeleteSelectedTrunk();
  void ViewFromSky();
  void WanderCamera(int on);
  void SetWandering(int on);
  void StopActions();
  void PlayStop();
  void FitViewCommand() { FitViewToModel(flight_time); }
  void OnKeyDown(unsigned key, int repeat, unsigned flags);
  void OnKeyUp(unsigned key, int repeat, unsigned flags);
  void NavigationKeyDown(unsigned key);
  void EditKeyDown(unsigned key) { DispatchKey(key); }
  void DispatchKey(unsigned key);
  int HandleKeyCommand(unsigned key);
  void DrawOverlayText(const char* text);
  void DrawHelpOverlay();
  void DrawReportOverlay();
  void DrawShadowTimeText();
  // The shadow day and time and the north angle filled into the pattern.
  std::string ShadowTimeText(const char* pattern) const;
  void UpdateModeCursor();
  void SetCursorForMode() { UpdateModeCursor(); }
  void SetModeCursor(const char* name);
  const char* NavigationCursorName() const;
  const char* mode_cursor = "CURSOR_AROUND";  // the cursor resource last set
  std::int32_t actions_off = 0;  // click and hit actions switched off
  std::int32_t hover_size_index = 0;
  std::int32_t recording_paused = 0;
  std::int32_t web_cache_bypass = 0;
  double lbutton_seconds = 0, lbutton_total_seconds = 0;  // the last left press, without and with the hit test

  // --- Capture of the view: pictures, clipboard, movies, printing (xview/capture/) ---
  // Renders the view into the picture's pixels: straight at the viewport's
  // size, off screen at any other.
  void RenderIntoDib(platform::MemHandle dib);
  // The view at the size as a PNG beside the model file; always 0.
  int SavePreviewPng(int width, int height);
  int SavePreviewImage(int width, int height) { return SavePreviewPng(width, height); }
  // Pictures of the eye shifted right (first) and left (second).
  void RenderStereoPair(platform::MemHandle* first, platform::MemHandle* second, int width, int height);
  // The window's picture on the clipboard as a DIB; 1 when placed.
  int CopyImageToClipboard();
  void StartAviRecording();
  // name: the movie (empty: none); image_path: a path in the folder of the
  // image series (null: none).
  void BeginRecording(const char* name, int width, int height, const char* image_path);
  void CaptureFrame();
  void AdvanceRecordClock();
  void ClearRecordClock() { record_clock = {}; }
  // The user's stop: as EndRecording, and says so when no frame was taken.
  void StopRecording();
  void EndRecording();
  // background: packed colour, or -1 for the view's own.
  void PrintViewImage(int background);
  std::unique_ptr<CAVIFile> recorder;
  platform::LocalTime record_clock{};
  std::int32_t record_frame_counter = 0;

  // --- Model documents (xview/document/) ---
  // Reads the lines of a text that ends at its first zero byte.
  int ParseModelText(const char* text);
  // Reads the text as one "{" ... "}" block under the trunk, as a file's
  // contents are read into the trunk that refers to it. A zero byte in it
  // stops the read at its line.
  void ParseTextUnder(XTrunk* trunk, const std::string& text);
  // The lines of text[0, size), text[size] being a zero byte; a zero byte
  // before it stops the read at its line. A "}" in the text closes no block
  // that was open before it.
  int ParseModelLines(const char* text, std::size_t size);
  // Where lines left at the end of a text go: the trunk of its innermost
  // open block that is neither a reference opened in it, whose own file the
  // lines never came from, nor a not-real trunk, which goes.
  XTrunk* EndingLinesHolder() const;
  int ParseModelLine(char* line, int line_number);
  // The line, its first word cut.
  int ParseCutLine(const char* line, const LineWord& cut, int line_number);
  int PushBlock(XTrunk* trunk, const char* name);
  int PopBlock(const char* name);
  void ReleaseBlockStack(int depth);
  int AddPendingLine(const char* line);
  void ClearPendingLines();
  // A line as read that makes only not-real trunks (or turns the flag)
  // waits with the pending lines for the next real trunk, the end of a
  // real block or the text's end, whose lines it is written with; waiting
  // is the count of pending lines before it was read.
  void KeepNotRealLine(std::string line, std::size_t waiting);
  // Closes, among the kept lines, each not-real block of the text still
  // open there: at a text's end, where the "}" a save writes after them
  // ends a real block, which would close the template's instead at the
  // next read; and ahead of a real trunk read in it, which the save
  // writes where the templates' removal hands it.
  void CloseOpenNotRealBlocks();
  // The pending lines become the trunk's ending lines (dropped without a
  // trunk), so that none is left for another read.
  void EndPendingLinesAt(XTrunk* trunk);
  int ReadSettingLine(const char* text);
  int ReadTrunkLine(const char* line);
  // The item line into a new item's record in the current trunk (one is
  // made when there is none), with the lines pending before it; its shape
  // is not built.
  XLeaves* ReadItemRecord(const char* line, int tag);
  // The item read and its shape built; its index in the trunk.
  int ReadItemLine(const char* line, int tag);
  void ReadDupLine(const char* line);
  int DuplicateTrunkGrid(int index, const double* step, const double* turn, const double* counts, int with_children);
  // A new trunk under parent with copies of the source's items, attributes
  // and pose rows; with children 1 the source's subtree is copied below it,
  // leaving out trunks numbered first_new or above (copies of this pass).
  XTrunk* CopyTrunkUnder(XTrunk* source, XTrunk* parent, int with_children, int first_new);
  // What one copy makes (the source, and its subtree with children 1):
  // trunks and items together, and the bytes their texts, attribute and
  // pose rows and shapes take.
  struct CopyPrice {
    long long made = 0;
    long long bytes = 0;
  };
  // Summed no further than just past either part of cap.
  CopyPrice PriceCopy(const XTrunk* source, int with_children, const CopyPrice& cap) const;
  // What stops a read short: its count bound, its memory bound, or a zero
  // byte in a file's text (such a text ends there for other readers, and a
  // save would cut the file short).
  enum class ReadStop { kCount, kMemory, kZeroByte };
  // A file a read found: its host path, what it is and its stamp then, and
  // the path's own link text when the path is a symbolic link.
  struct FoundFile {
    std::filesystem::path host;
    std::optional<platform::FileId> id;
    platform::FileStamp stamp;
    std::optional<std::string> link;
  };
  // One read of model text: an open, a paste or an expansion, with every
  // reference and copy it brings. It makes at most budget trunks and items
  // together (a few "dup" or "popref" lines could otherwise fill memory),
  // and what it makes may hold at most memory_budget bytes more than the
  // process held when it began (item shapes differ too much in size for a
  // count to bound them); it stops at the line that passes either. What was
  // read stays, read-only, so that a save cannot cut the file short. Web
  // references it could not fetch are told once at its end; after an Esc
  // it fetches no more.
  struct ReadSession {
    // The program's bounds; their reasons stand beside their values.
    static const long long kDefaultBudget;
    static const long long kDefaultMemoryBudget;
    long long budget = kDefaultBudget;
    long long memory_budget = kDefaultMemoryBudget;
    long long spent = 0;
    long long memory_at_start = 0;  // bytes in use when the outermost read began
    long long made_unweighed = 0;   // trunks and items made since memory was last weighed
    long long bytes_unweighed = 0;  // what copies made since then are priced at
    int depth = 0;        // model texts being read, one inside another
    int first_trunk = 0;  // table size when the outermost read began
    int line = 0;         // line being read
    std::string refused_at;  // file and line where the read stopped
    FileKey refused_file;  // the file being read then (ReadOnlyFileKey), if any
    ReadStop refused_by = ReadStop::kCount;
    std::vector<std::string> unfetched;
    bool downloads_cancelled = false;
    // What the read's look-ups found, by the stored path looked for:
    // nothing for a file that is not there.
    std::map<std::string, std::optional<FoundFile>> found_files;
  };
  ReadSession read_session;
  // The host path of a file a read looks for. Looked for once per read,
  // found or not: a model may reference one file thousands of times, and
  // each look-up of a name whose case differs from the file's, or of a file
  // that is not there, scans its folder. Only a download adds a file while
  // a model is read, and after one the files not found are looked for
  // again; outside a read, every look-up goes to the file system.
  std::optional<FoundFile> FindReadFile(const std::string& stored);
  // After a download: the files the read did not find are looked for again.
  void ForgetFilesNotFound();
  // The files reads stopped short in since the model was cleared (their
  // keys), each with what a save of it says: the first such read's reason
  // and where it stopped, as its box told them. A file read only in part
  // is never written over, whatever becomes of the trunks read from it.
  std::vector<std::pair<FileKey, std::string>> read_only_files;
  // What the first such read said, for any file while it holds trunks of
  // that read (they are read-only, as under another's lock).
  std::string read_stop_text;
  // A file trunk's file as read_only_files and every other question of
  // whether two trunks stand for one file name it: the file its text is
  // written to, as it was when the trunk read it under its path now (or,
  // not read so, as it is); empty when it names none.
  static FileKey ReadOnlyFileKey(const XTrunk& file_trunk);
  // After a save wrote a file (replaced by a new one, so a new identity,
  // or written in place): the readings of the file as the writer knew it
  // or as it stood there before the write take it as written. Matched by
  // identity and stamp: a file gone since may have handed its inode on.
  // The writer's own state is the caller's to set.
  void RetakeFileKeys(XTrunk& writer, const std::optional<platform::FileState>& known,
                      const std::optional<platform::FileState>& before, const platform::FileState& now,
                      std::uint64_t text_hash, const std::optional<platform::TextDigest>& text_digest);
  // Items a read has made but not built: built together at the end of each
  // model text, before any line but an item, trunk or block line, which
  // may read or change what a build makes, and in runs of a bounded length,
  // so that a read weighs their shapes before it makes many more.
  ItemBuildQueue item_builds;
  // What the read may still make; the whole budget outside a read.
  long long ReadBudgetLeft() const;
  // Counts cost against the read; false when it passes what is left (the
  // read then stops).
  bool SpendReadBudget(long long cost);
  // What the read may still make and take: its count, and its memory bound
  // less what it holds already (both whole outside a read).
  CopyPrice ReadRoomLeft() const;
  // Spends copies of each on the read before they are made; false, and the
  // read stopped, when they pass either bound.
  bool SpendReadCopies(long long copies, const CopyPrice& each);
  // Stops the read at the line being read.
  void RefuseRead(ReadStop reason);
  // At the end of a read that stopped short: the files it read only in
  // part keep the text a save of them says, and its trunks are read-only.
  void MarkReadOnlyFiles(const std::string& save_text);
  // Notes trunks and items made, and the bytes a copy is priced at; now
  // and then weighs the read's memory. False once the read has stopped.
  bool NoteReadMade(long long count, long long bytes = 0);
  // Weighs the read's memory against its bound; false once it stopped.
  bool WeighReadMemory();
  // Builds the queued items and weighs what they took.
  void BuildReadItems();
  // Queues an item read for building; a full run is built at once.
  void QueueReadItem(XLeaves* item);
  void BeginRead();
  // The end of an outermost read: trunks of a read that passed its budget
  // become read-only, and the user is told of that and of unfetched
  // references.
  void EndRead();
  void WriteSettingLines(std::string* text, const char* separator);
  // With ends_not_real, a "real" line follows the trunk's leading lines,
  // which leave the reader's not-real flag on, ahead of its own line.
  int WriteTrunkBlock(std::string* text, XTrunk* trunk, const char* separator, bool ends_not_real = false);
  void WriteSubtree(XTrunk* trunk, std::string* text);
  int WriteModelFile(XTrunk* trunk, int with_settings);
  void ClearModifiedFlags(XTrunk* trunk);
  int OpenModelFile(const char* path, int mode);
  // --- The goods browser: a model file's whole text, under the reader's
  // bound; nothing when it cannot be read.
  static std::optional<std::string> ReadModelFileText(const std::string& stored);
  // False when the file's bytes hold no model (random bytes, a text of
  // another kind); a file that cannot be read is left to the read, which
  // says so itself. Web files are fetched first.
  bool FileHoldsModel(const std::string& path);
  platform::LResult OnOpenModelMessage(platform::LParam text);
  bool IsModelFileReadable(const char* local);
  void SetModelFilePath(const char* path, int mode);
  void PushFolder(const char* path);
  void PopFolder();
  void LoadRefers(XTrunk* trunk, int skip_expand_mode);
  void LoadReferFile(XTrunk* trunk);
  // Finishes a save of the file cut short (platform/cut_write.h) and tells
  // the user where its bytes had been touched; what the look did.
  platform::CutWriteRepair RepairCutWrite(const std::filesystem::path& host);
  // The same for a file about to be read, which is then looked for again.
  void RepairCutWriteBeforeRead(const std::string& local);
  // The files being read, one inside another, the one read into the root
  // aside (a model naming itself shows itself once more).
  std::vector<FileKey> files_being_read;
  // Trunk lines whose references are being read, one inside another.
  int trunk_lines_reading = 0;
  // The trunk whose file is being read (the root's, a reference's); null
  // outside a file's read.
  XTrunk* file_in_read = nullptr;
  // Whether that file is a not-real reference's: no save writes it from
  // this reading, so the lines it keeps or leaves pending go with it
  // rather than onto the real trunks it hands up, which another reading
  // of the file, by a real reference, writes otherwise.
  bool ReadingTemplateFile() const;
  // The reference a trunk read under parent stands in the block of, in the
  // file holding its line (XTrunk::in_block_of).
  const XTrunk* BlockOfReferInRead(const XTrunk* parent) const;
  // 0 when an ancestor reference (the root's aside) names the trunk's file:
  // by its path, letter case aside, or by any other path or link.
  int IsReferCycleFree(XTrunk* trunk);
  // The file a reference trunk reads: as read, or as its read would find it
  // now; empty for a web file not read yet and for a file not there.
  FileKey ReferredFileKey(const XTrunk& trunk);
  int OpenModelAndShow(const char* path);
  void WriteExcomSets(std::string* text, const char* separator);
  int PushRef(const char* line, int name_start, int name_length, int trunk_index, int number);
  // Where in its file a save writes a name the reader pushes for the trunk now.
  PushedName::Place PlaceOfPush(const XTrunk& trunk) const;
  // The copy's index, or -1 when the line placed none.
  int PopRef(const char* line);
  int InstantiatePushedRef(int index, const double* position, const double* rotation, int with_children);
  int WriteTrunkTreeText(XTrunk* trunk, std::string* text, int with_children, int into_refers);
  int HasModifiedRefers(XTrunk* trunk);
  int CountModifiedRefers(XTrunk* trunk);
  void FoldRefersBelow(XTrunk* trunk);
  void FoldRefer(XTrunk* trunk, int recursive);
  void FoldRefersOfFile(XTrunk* trunk, const char* file_title);
  void FoldReferAndNotify(XTrunk* trunk);
  void ExpandReferAndNotify(XTrunk* trunk);
  int ApplyReferAttributes(XTrunk* trunk, XTrunk* source, int first);
  std::string TrunkFileFolder(const XTrunk* trunk) const;
  // The folder of the file that holds the trunk's line.
  std::string TrunkLineFolder(const XTrunk* trunk) const;
  // The folder of a reference trunk's file.
  std::string FileFolder(const XTrunk* file) const;
  using FolderRule = std::string (XView::*)(const XTrunk*) const;
  char* MadeAbsolute(char* old, const char* path, const XTrunk* trunk, FolderRule folder) const;
  char* MadeRelative(char* old, const char* path, const XTrunk* trunk, FolderRule folder) const;
  int FetchModelPath(const char* name, std::string& local, int flag);
  int DownloadToCache(const char* address, std::string& local, int flag);
  int LoadFileAsTempRefer(const char* path);
  int ImportPoseRows(XTrunk* trunk, const char* path);
  int DeletePoseRows(XTrunk* trunk, const char* name, int kind);
  int RepointReferFiles(const char* path, std::string* base_name);
  // The box of a file not written: the trunk's own file, and the system's
  // reason when there is one.
  void ReportWriteFailure(const XTrunk& file_trunk, std::error_code why = {});
  // The file a file trunk's text is written to (".fig" added when its
  // reference names no extension); empty when it names none.
  static std::string WrittenFilePath(const XTrunk& file_trunk);
  // The box of a file not written because no record of it is left.
  void ReportNothingToWrite(const XTrunk& file_trunk);

  // --- Clipboard texts and the CAD exchange text (xview/document/) ---
  // The clipboard's text (see clipboard_text.cpp); false when it holds none.
  bool ReadClipboardText(std::string& text, int wrap);
  // The same into a realloc'ed buffer the caller frees with free(); the
  // given buffer comes back unchanged when there is no text.
  char* ReadClipboardText(char* buffer, int* length, int wrap);
  // 1 when the clipboard held model or exchange text and it was pasted.
  int LoadClipboardModel();
  int PasteClipboardText() { return LoadClipboardModel(); }
  int PasteModelText();
  platform::LResult PasteFromClipboard();
  // The clipboard's model text under a new "ClipRef" trunk; its index.
  int LoadClipboardAsTemp();
  // With a point the figure is put on the face under it.
  void ReceiveCadFigure(const std::int64_t* point = nullptr);
  int ImportCadText();
  void SmoothCadNormals(XTrunk* trunk);
  // An item with a number that is not finite (a corner beyond the doubles)
  // is left out: these give the items, or the trunks holding them, left out.
  int AppendCadTrunkText(std::string* text, XTrunk* trunk);
  std::vector<const XTrunk*> AppendCadTreeText(std::string* text, XTrunk* trunk);
  // The trunk's own position counts as 0 while its text is written; the
  // user is told once which trunks had items left out.
  void WriteTrunkCadText(XTrunk* trunk, std::string* text, int with_children);
  void ReportUnknownClipboardForm();

  // --- Placing dropped files and pasted models (xview/document/) ---
  // A dropped model file: Ctrl replaces the trunk under the point, Shift
  // adds it under the root, no key puts it on the face under the point.
  // 0, with the model as it was, when the file holds no model.
  int PasteCadFile(const char* path, std::int64_t point);
  // One drop of several files, from BeginDrop to EndDrop: each file is
  // placed as if dropped alone, on what lay under the point before the
  // drop, so the parts placed meanwhile are left out of its picks; those
  // put on a face go there at EndDrop, when every file is read.
  void BeginDrop();
  void EndDrop();
  struct DropGroup {
    bool open = false;
    std::vector<XTrunk*> parts;  // placed by the drop under way
    // Those to put on the face under their point when every file is read.
    std::vector<std::pair<XTrunk*, std::int64_t>> unplaced;
    std::vector<FileKey> files;  // ReferFileKeys of the parts, while they are put
  } drop_group;
  // The files the reference trunks at or below top read (ReadOnlyFileKey).
  std::vector<FileKey> ReferFileKeys(XTrunk* top);
  // A drop with Ctrl onto a top-level trunk of a model that has a file:
  // the dropped file is opened as the model instead.
  bool DropReplacesModel(std::int64_t point);
  // The file of a file trunk (the root's, a reference's) and every file
  // that reads it, up to the model's.
  std::vector<FileKey> FilesReadingFile(XTrunk* file);
  // The file at path and every file it reads, read aside to learn them.
  std::vector<FileKey> FilesReadBy(const char* path);
  // True, after a box naming the file, when a reference to any of the
  // files read (ReadOnlyFileKey) written into file would read it back.
  bool RefusesReferLoop(XTrunk* file, const std::vector<FileKey>& read);
  void PasteCadClipboardAt(std::int64_t point) { PasteCadClipboard(&point, 0); }
  void PasteCadClipboardInto(int trunk_index) { PasteCadClipboard(nullptr, trunk_index); }
  // The clipboard's content at the point, or (null point) under the trunk.
  void PasteCadClipboard(const std::int64_t* point, int trunk_index);
  // A new trunk under the root that becomes the reader's current one.
  XTrunk* AddCarrierTrunk(const char* name);
  void RefreshAfterPlacing();

  // --- Saving and lock files (xview/document/) ---
  int SaveModel(const char* path, int with_settings);
  int SaveModifiedRefers(XTrunk* trunk);
  bool CanSaveTrunk(const XTrunk* trunk) const;
  int MayWriteRefer(const XTrunk* trunk) const { return CanSaveTrunk(trunk) ? 1 : 0; }
  bool CanEditTrunkAt(int index) const;
  // True when a top-level trunk of the trunk's file was read under a lock
  // this view does not own, or a read stopped short in the file.
  bool IsFileHeldByOther(const XTrunk* file_trunk) const;
  // The same against the files held by another as HeldFileKeys found them:
  // a save asks for every file it writes, and finds them once.
  bool IsFileHeldByOther(const XTrunk* file_trunk, const std::vector<FileKey>& held) const;
  // The files (ReadOnlyFileKey) of the file trunks with a top-level trunk
  // read under another's lock, from one walk of the trunks.
  std::vector<FileKey> HeldFileKeys() const;
  // Why the trunk's file is not written when a read stopped short in it
  // (Shift-JIS); empty when none did.
  std::string ReadStopSaveText(const XTrunk& file_trunk) const;
  // Clears the marks of what the save wrote; held parts and parts whose
  // write failed keep theirs for a later save.
  void ClearSavedMarks(XTrunk* trunk);
  // The parts whose write failed in the last save of the model.
  std::vector<const XTrunk*> unwritten_parts;
  // One save, which may write many files. A file read in two places of the
  // model can hold only one reading: the model's own when the save writes
  // the model, else the first one the save writes. A later reading whose
  // text differs is not written, keeps its mark, and the user is told at
  // the end of the save.
  struct SaveSession {
    struct Later {
      const XTrunk* first;
      XTrunk* reading;
      std::string text;
    };
    int depth = 0;
    struct Written {
      FileKey key;  // ReadOnlyFileKey
      std::optional<platform::FileState> known;  // KnownFileState
      const XTrunk* reading;
    };
    std::vector<Written> written;
    // The entries of written by their key.
    std::map<FileKey, std::vector<std::size_t>> written_by_key;
    std::vector<Later> later;
    std::vector<platform::FileState> left;  // KnownFileState of files left as another made them
    // HeldFileKeys, taken at the save's first question.
    mutable std::optional<std::vector<FileKey>> held;
    // The trunks that know each file as read or written, by its identity
    // then; made at the save's first write (RetakeFileKeys).
    std::optional<std::map<platform::FileId, std::vector<XTrunk*>>> readings;
  };
  SaveSession save_session;
  // Held over every write of one save; the outermost settles the later
  // readings.
  class SaveScope {
   public:
    explicit SaveScope(XView& view);
    ~SaveScope();
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

   private:
    XView& view_;
    platform::WriteBatch folders_listed_once_;
  };
  // Takes the file as written by this reading in this save.
  void NoteWritten(const XTrunk& file_trunk);
  // The file the trunk read or last wrote by its path now, as it was then;
  // nothing when it did neither.
  static std::optional<platform::FileState> KnownFileState(const XTrunk& file_trunk);
  // Whether and how this save may write the trunk's file at host (the
  // place the file was read, its folders resolved then), which is now as
  // `now` (one look a file); where the path's folders lead elsewhere
  // since the read, the user is asked first, and a file read that is gone
  // since is told, never written. Where the path names the file as the
  // trunk knows it, or no file, it may, through the path's links; a
  // file replaced or changed since is written only when the user says so,
  // asked once a save for each file; so is a path turned into a link since
  // (or a link turned), which is then replaced by the file, never written
  // through. A path that names no plain file (a link to nothing but the
  // one the read went through, a FIFO, a device) and a file this process
  // may not write are left as they are, with a box. Nothing: not written.
  std::optional<platform::AtLink> MayWriteOverFile(const XTrunk& file_trunk, const std::filesystem::path& host,
                                                   const platform::PathLook& now);
  // True when this save writes the trunk's file from another reading: the
  // text is then kept aside, not written.
  bool WrittenFromOtherReading(XTrunk& file_trunk, const std::string& text);
  // Another reading of the file (the key's) in the model, or null.
  const XTrunk* OtherReading(const XTrunk& file_trunk, const FileKey& key);
  // A later reading whose text is the file's is saved; any other is told of.
  void SettleLaterReadings();
  int LockModelFile(const char* path);
  int DeleteOwnLockFile(const char* file, const char* user, int run);
  int ReleaseLockFile(const char* file, const char* user, int run) { return DeleteOwnLockFile(file, user, run); }
  void RemoveOwnLockFiles();
  // A run number for lock files: random, never 0 (which means "any run").
  static int DrawRunNumber();

  std::vector<std::string> pending_lines;
  // The pending lines hold lines kept for not-real trunks: an item line
  // leaves them for a trunk, since read again ahead of an item they would
  // make the current trunk a not-real one.
  bool pending_not_real = false;
  // Kept among them, a reference whose file turned the not-real flag off.
  bool pending_lines_turn_real = false;
  std::int32_t last_pose_row = 2147483647;
  std::int32_t shadow_accuracy = 0;
  double file_lens = 55;
  std::int32_t keep_camera = 0;  // set by a hit action: the next open leaves the camera

  // --- Attribute tables (xview/attributes/) ---
  static constexpr std::size_t kCalcGuardNameMax = 127;
  // Rows totalled inside one another on the call stack (each holds a few
  // frames of it); a row met deeper is deferred, so a chain of sums of any
  // depth is totalled with a bounded stack.
  static constexpr std::size_t kCalcCallStackRows = 48;
  // Decimals field (the fifth after "=") of a sum or count formula; 99 when absent.
  static int FormulaDecimals(const char* formula);
  // The contributions of the trunk's descendants, depth first.
  double SumFormulaBelow(XTrunk* trunk, const char* formula);
  // A loop of formulas was met, or a row whose total is not finite (it
  // keeps its stored value): the messages are shown once the current
  // action is over (the view's own window gets JCOM_CALC_LOOP), once for
  // all the loops and rows that action met.
  void ReportCalcLoop();
  void ReportNotFiniteTotal(const XTrunk& trunk, const std::string& name);
  void ShowCalcNotices();
  void PostCalcNotice();
  // The row's total, opened on the guard; none when a deferred row made
  // it give up (it stays open, waiting) or when it is in a loop (it keeps
  // its stored value).
  std::optional<double> TotalOpenedRow(const FormulaRead::Total& read);
  // Totals the row a read starts at, and every row deferred on the way.
  std::string TotalOutermostRow(FormulaRead::Total read, std::string_view current);
  // The total as the row's value; none (reported) when it is not finite.
  std::optional<std::string> RowTotalText(const FormulaRead::Total& read, double total);
  // Adds the subtree's user attribute names (and unit columns) to the
  // column list; its new size.
  int CollectAttributeNames(XTrunk* trunk);
  std::string AttributeTableHeader() const;
  int WriteAttributeRows(std::string* text, XTrunk* trunk, int all);
  // Header and rows of the subtree as the clipboard's table; 1 when placed.
  int CopyAttributeTable(XTrunk* trunk, int all);
  // Offset of the first line with a "#id" cell, whose cells become the
  // column list; -1 when no line has one.
  int ReadAttributeHeader(const char* text, int* id_column);
  int SplitAttributeRow(const char* row, std::vector<std::string>* cells);
  int PasteAttributeTable();
  void ApplyAttributeRowByKey(XTrunk* trunk, const std::vector<std::string>& names,
                              const std::vector<std::string>& values, int count);
  void SortAttributeColumns(int first);
  // Appends the subtree's trunks having a user attribute of one of the
  // names; output holds room for every trunk of the table.
  void CollectTrunksByAttributes(XTrunk* trunk, int* count, const char* const* items, int item_count,
                                 XTrunk** output);
  // Modes: 0 set (appending), 1 set where empty, 2 set where present, 3 delete.
  int SetSubtreeAttribute(XTrunk* trunk, const CondList* conditions, const char* name, const char* value,
                          const char* formula, int mode);
  int ApplyAttributeTree(XTrunk* trunk, const CondList* conditions, const char* name, const char* value,
                              const char* formula, int mode);
  // Heap text: the folder of the nearest linked-file ancestor, else the model folder.
  char* PathAttributeFolder(const XTrunk* trunk) const;
  // Spreadsheet rows: model text under the current trunk (the first trunk
  // it made, or -1), "Move", "Atr" and "Disp" rows.
  int AddSpreadsheetModelText(std::string_view model);
  void MoveSpreadsheetTrunk(std::string_view fields);
  void StoreSpreadsheetAttributes(std::string_view fields);
  // Deletes every trunk marked by a "Delete" row with its descendants.
  int DeleteMarkedTrunks();
  // Room for five more ranges: grown by 50 when short; the capacity.
  int GrowRangeList();
  // Empties the range list and gives its room back.
  void FreeRangeList();
  // Mode 1 builds the 24 rows of the trunk's head item into new arrays;
  // any other mode writes the text into one row (column 1). 24, or 0 when refused.
  int TrunkPropertyList(XTrunk* trunk, char*** labels, char*** values, int row, int column, const char* text,
                        int mode);
  // The item's 40 property rows: mode 1 builds new label and value arrays,
  // mode 2 reads one row's value into *value, mode 0 writes the text into
  // one row and rebuilds the item (39 for the translucency row, which only
  // sets the parameter). -1 without an item.
  int ShapePropertyList(XLeaves* item, char*** labels, char*** values, int row, int unused, const char* text,
                        int mode, char** value);
  FormulaRead calc_read;
  bool calc_notice_posted = false;
  bool calc_loop_met = false;
  std::vector<std::string> calc_not_finite_rows;  // "trunk / row" lines to show
  // Rows totalled and shares taken since the view was made.
  struct CalcCounts {
    std::uint64_t totals = 0;
    std::uint64_t shares = 0;
  } calc_counts;

  // --- Command sets (xview/document/excom_sets.cpp) and scripts (xview/script/) ---
  // A set of the same name (compared before ":") is replaced; an empty name
  // gets the first free generated one. The new set is current; its index.
  int CreateExcomSet(const char* name, double start_delay, double duration);
  // Changes the name when not empty and each time when not negative.
  void EditExcomSet(int index, const char* name, double start_delay, double duration);
  // The line's index in the set, or -1.
  int AddExcomLine(int set, const char* text);
  void DeleteExcomSet(int index);
  // Sorts by name; where the set at index now stands.
  int SortExcomSets(int index);
  // Runs every line at once, the time offset passing from line to line.
  void RunExcomSet(int index);
  // The first set of the name (compared before ":"), or -1.
  int FindExcomSet(const char* name) const;
  // Queues every line of the set as a timed command due at the time, with
  // the context trunk and item; the number of lines queued.
  int QueueExcomSet(int index, const platform::LocalTime& due, int trunk, int item);
  // Plays the sets one after another from now: each starts its start delay
  // after the previous set's duration; the commander hears of every line.
  void PlayExcomSets(const std::vector<int>& indices, platform::WindowHandle commander);
  void ClearExcomSets();
  // Runs the statements of the script from the time offset (seconds from
  // now) for the context trunk and item (-1 for none); the offset after the
  // last statement.
  double RunCommandScript(const char* text, double offset, int trunk, int item);
  void PasteExcomText(const char* text);
  void ReadExcomLine(const char* line);
  // A view command code (above 0), or 0 or less for none.
  int ViewCommandCode(const char* text);
  // Sends a code above 0 to the main window (the wandering camera posted).
  void SendViewCommand(int code);
  // A hit action's view command by name (the argument up to ":"): on an
  // object, that under the mouse or the first trunk the trailing condition
  // selects is selected first; else the selection goes to the root.
  void RunViewCommandTag(const std::string& argument, bool on_object, const std::string& trailing, int trunk,
                         int item);
  // The highest trunk id of the table; 0 when no trunk has one.
  int GetMaxTrunkId() const;

  // --- Interference ---
  // Splits the trunks into groups A and B, tints every trunk pale, tests the
  // pairs and marks those that collide red; Esc stops it between pairs.
  // 1 when group A was not empty.
  int CheckInterference(const InterferenceSettings* settings);
  // 1 when the trunk belongs to group 'A' or 'B' under the settings.
  int InterferenceGroup(XTrunk* trunk, const InterferenceSettings& settings, char group);
  // Tests one pair (never a trunk with itself, its parent or grandparent)
  // and marks both red when they collide, adding one to the count for each
  // trunk newly marked; 1 when the pair was tested.
  int TestTrunkPair(XTrunk* a, XTrunk* b, int* count);
  // 1 when a face of an item of one meets a face of an item of the other.
  static int TrunksCollide(const XTrunk* a, const XTrunk* b);
  // Coarse test of two items by their world axes and radii.
  static int ItemsMayInterfere(const XLeaves* p, const XLeaves* q);
  static int ItemBoxesOverlap(const XLeaves* p, const XLeaves* q) { return ItemsMayInterfere(p, q); }
  static int FacesInterfere(const XLeaf* a, const XLeaf* b);
  static int FacesIntersect(const XLeaf* a, const XLeaf* b) { return FacesInterfere(a, b); }
  // The two points where a line of the face's plane crosses its outline,
  // ordered by x (by y when x hardly differs); 0 when it misses the face.
  static int FaceLineChord(const XLeaf* face, const ScenePoint& p0, const ScenePoint& p1, ScenePoint chord[2]);
  // The pale or red look of a check (or of the colouring modes): the colour
  // propagation of a redraw leaves such a trunk alone.
  static bool ShowsHighlightMark(const XTrunk* trunk);

  // --- Animation: clock, queues, tick and actions (xview/animation/) ---
  // Queues a "C"/"C1"/"C2"/"H"/"H1"/"H2" text when the filter is below 1 or
  // equals its class; due at the stamp plus its delay (the fifth field), or
  // at the chain base for a delay written with "+" or "-". The last index.
  int ScheduleAction(const char* text, const platform::LocalTime& stamp, int filter);
  int QueueScheduledEvent(const char* text, const platform::LocalTime& stamp, int filter) {
    return ScheduleAction(text, stamp, filter);
  }
  // Appends a command line due at the time; its index.
  int QueueTimedCommand(const char* line, const platform::LocalTime& due, int set_index, int trunk_index,
                        int item_index);
  // Queues the item's click actions of the class (0 all, 1 press, 2 double
  // click); 1, or 0 while actions are off, for an index not above 0 or an
  // item without actions.
  int StartItemActions(int trunk_index, int item_index, int action_class);
  int StartClickActions(int trunk_index, int item_index, int action_class) {
    return StartItemActions(trunk_index, item_index, action_class);
  }
  // Handler of JCOM_ANIM_TICK: one step of all timed work, then the timer is
  // re-armed while work remains, else stopped. A tick that arrives while a
  // step runs is dropped.
  void AnimationTick();
  void OnAnimTick() { AnimationTick(); }
  // The step of one tick at its stamp: the number of things still running.
  int StepAnimation(const platform::LocalTime& now);
  // Adds the items the condition selects in the start trunk's subtree,
  // children before parents, to the group.
  int CollectActionTargets(const CondList* conditions, int start_trunk, ActionGroup* group);
  int StartDueActionGroups(const platform::LocalTime& now);
  int StepActionGroups(const platform::LocalTime& now) { return StartDueActionGroups(now); }
  int StartActionGroup(ActionGroup* group);
  void FreeActionGroups();
  // Drops the trunk's items from the waiting groups (the trunk goes away).
  void ForgetActionTargets(const XTrunk* trunk);
  // Drops one item from the waiting groups (the item goes away alone).
  void ForgetActionTarget(const XLeaves* item);
  int RunTimedCommands(const platform::LocalTime& now);
  int RunScheduledEvents(const platform::LocalTime& now);
  int StepTimedCommands(const platform::LocalTime& now) { return RunTimedCommands(now); }
  int StepScheduledActions(const platform::LocalTime& now) { return RunScheduledEvents(now); }
  void StartCameraEvent(const ScheduledEvent& event);
  void ExecuteCameraAction(const ScheduledEvent& event) { StartCameraEvent(event); }
  // 1 while flying, -1 before its start, 0 without a flight or at its end.
  int StepCameraFlight(const platform::LocalTime& now);
  // Shows again the trunk a camera flight hid.
  void ShowFlightHiddenTrunk();
  // JCOM_PLAY_POSE and JCOM_PLAY_RESTART.
  void PausePlay();
  void ResumePlay();
  // Flies to the trunk's camera item in the time and keeps the eye on it; 1,
  // or 0 while actions are off or for an index outside 1 .. count - 1.
  int EyeSet(int trunk_index, double seconds);
  // Queues the model's start actions; 0 while actions are off.
  int StartHitActions();
  void ToggleActionsOff();
  void StopAllActions() { StopActions(); }
  // Runs one due hit event; 1 after a jump to another model, else 0.
  int RunHitAction(const ScheduledEvent& event);
  int ExecuteHitAction(const ScheduledEvent& event) { return RunHitAction(event); }
  int TriggerSubtreeActions(int acting_trunk, int acting_item, int start_trunk, const CondList* conditions,
                            int phase);
  // Handler of JCOM_OPEN_LINK: the help page of the text under the help base.
  int OpenHelpLink(const char* text);
  // Plays the file found against the model folder (web files fetched
  // first); modes 1 and 2, anything else plays nothing.
  int PlayActionSound(const char* name, int mode);
  int PlaySoundFile(const char* name, int mode) { return PlayActionSound(name, mode); }
  // A name that is no existing file nor web address becomes absolute
  // against the model folder (changed in place, at any length); 1.
  int ResolveActionFile(std::string& name) const;
  int ResolveLinkPath(std::string& name) const { return ResolveActionFile(name); }
  // The name made absolute against the model folder, web names with "/".
  std::string ModelFolderPath(std::string_view name) const;
  // The open, exec, web and explore tags through the shell policy.
  void OpenActionTarget(int kind, const std::string& argument);
  platform::ShellPolicy ModelShellPolicy() const;
  // Programs named by models start only while this is on, each confirmed.
  std::int32_t allow_model_programs = 0;
};
