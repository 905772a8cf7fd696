#pragma once
// What the scene model needs of the view that owns it. The scene reaches
// the controller only through this interface, so the model builds and is
// tested without the view; the view implements it, tests use a fake.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/geometry/scene_point.h"
#include "platform/clock.h"
#include "platform/memory_blocks.h"
#include "platform/window/messages.h"

class XTrunk;
class XLeaves;
class CBusMDL;
struct ViewProjection;

namespace scene {

// Sent to the owner window when a trunk's pose or stage rows changed.
inline constexpr platform::Message JCOM_REFRESH_POSE = 0x5511;

class SceneHost {
 public:
  virtual ~SceneHost() = default;

  // The trunk table: entry 0 is the root, entry k's trunk carries number k.
  virtual int TrunkCount() const = 0;
  // Null outside 0..count-1.
  virtual XTrunk* TrunkAt(int index) const = 0;
  virtual XTrunk* RootTrunk() const = 0;
  // The root trunk stores itself as entry 0 when it is constructed.
  virtual void StoreRootTrunk(XTrunk* root) = 0;

  // A line of the trunk changed (its own, its rows', its items'): sets the
  // modified flag of the trunk whose file holds that line (the root, or a
  // reference), and of the trunk unless it is a refer trunk (whose own
  // file is not changed by its line); nothing for null or while marks are
  // suppressed. Returns 0.
  virtual int MarkModified(XTrunk* trunk) = 0;
  // The line of one item of the trunk changed: as MarkModified, but an item
  // a reference's own file puts on the reference marks that file.
  virtual int MarkItemModified(XTrunk* owner, const XLeaves* /*item*/) { return MarkModified(owner); }
  virtual bool MarkSuppressed() const = 0;
  // Switched on and off around the recomputation of computed attributes.
  virtual void SetMarkSuppressed(bool on) = 0;

  // Index of an equal string in the view's string table, appending a copy
  // when absent; StringAt gives null outside the table.
  virtual int InternString(const char* text) = 0;
  virtual const char* StringAt(int index) const = 0;

  // New heap texts replacing old (null frees old and gives null for an
  // empty path): the path made absolute against, or relative to, the
  // folder of the trunk's model file; a copy without a trunk (or, for the
  // relative form, with the relative-path mode off).
  virtual char* AbsoluteAttributePath(char* old, const char* path, const XTrunk* trunk) = 0;
  virtual char* RelativeAttributePath(char* old, const char* path, const XTrunk* trunk) = 0;
  // The same for the trunk's own reference path, which stands in the
  // trunk's line: against the folder of the file that holds that line
  // (which, under a reference, need not be the reference's file).
  virtual char* AbsoluteReferencePath(char* old, const char* path, const XTrunk* trunk) {
    return AbsoluteAttributePath(old, path, trunk);
  }
  virtual char* RelativeReferencePath(char* old, const char* path, const XTrunk* trunk) {
    return RelativeAttributePath(old, path, trunk);
  }
  virtual int RelativePathMode() const = 0;
  // Combines a relative path with the current model folder (fetching web
  // names into the cache); 1 when the resolved file exists.
  virtual int ResolveModelPath(const char* path, std::string& resolved, std::string* copy,
                               int flag) = 0;

  // The value of the trunk's row of that name: for a sum/count formula its
  // total over the formula's scope trunk and the scope's descendants; the
  // current value for every other formula.
  virtual std::string EvaluateAttributeCalc(std::string_view current, XTrunk* trunk,
                                            const char* name, const char* formula) = 0;
  // True while the trunk's row of that name (any case) is the row whose
  // total is being taken at this moment: it gives nothing to that total.
  virtual bool ComputingRow(const XTrunk* /*trunk*/, const char* /*name*/) const { return false; }
  // The view's face range list: replaced from a text, then asked.
  virtual void ParseRangeList(const char* text) = 0;
  virtual int IsInRangeList(int value) const = 0;
  // The text of one property row of an item (the property list's read mode).
  virtual std::string ShapePropertyText(XLeaves* item, int row) = 0;

  // The animation clock.
  virtual platform::LocalTime GetNow() = 0;
  // -1 before the start, 1 (value b) at or after the end, else 0 with the
  // value along the curve (0 easing out, 1 linear, 2 easing in).
  virtual int InterpolateByTime(const platform::LocalTime& now, double a, double b,
                                const platform::LocalTime& start, double duration_ms,
                                double* value, double curve) = 0;
  // Parses one "M" action for the acting item; its index, or -1.
  virtual int AddActionGroup(const char* text, XLeaves* item, const platform::LocalTime& stamp) = 0;
  // Starts the animation timer at one tick per frame.
  virtual void StartAnimationTimer() = 0;
  virtual void NotifyOwner(platform::Message message, platform::WParam w, platform::LParam l) = 0;

  // A name no trunk's head item bears, written into the buffer.
  virtual char* MakeUniqueName(char* buffer, int size) = 0;
  // The life of a trunk and every change of a name in one of its records
  // (its own name is its head record's), for the view's index of the names
  // in use. TrunkRenamed may name a trunk already gone (a record may outlive
  // its trunk): only a trunk made and not yet gone counts.
  virtual void TrunkMade(const XTrunk* /*trunk*/) {}
  virtual void TrunkRenamed(const XTrunk* /*trunk*/) {}
  virtual void TrunkGone(const XTrunk* /*trunk*/) {}
  // Nearest ancestor that is a refer trunk; the root when there is none.
  virtual XTrunk* FindReferAncestor(XTrunk* trunk) = 0;
  // A trunk with children moved or left the tree, or a reference changed:
  // the refer ancestors the view keeps for trunks may no longer hold.
  virtual void ForgetReferHolders() {}
  // On around a walk that may mark every trunk it meets modified: the view
  // keeps the refer ancestors it finds until the last such walk ends (as a
  // read does), so each mark takes a step, not a climb to the root.
  virtual void KeepReferHolders(bool /*on*/) {}
  virtual int ApplyTrunkColor(int trunk_number) = 0;
  virtual int ApplyTrunkTransparency(int trunk_number) = 0;
  virtual void ApplyTrunkHighlight(int trunk_index, XTrunk* trunk) = 0;
  // Marks the descendants and ancestors of the selected trunk.
  virtual void MarkSelectionFamily() = 0;
  // A new 24-bit DIB of the view at that size, owned by the caller.
  virtual platform::MemHandle RenderToDib(int width, int height) = 0;

  // The bridge to the 3D model; null while the view has none.
  virtual CBusMDL* Bridge() = 0;
  virtual ViewProjection* Projection() = 0;
  // The point the camera looks at.
  virtual void LookAtPoint(ScenePoint* out) const = 0;
  // Widens the box of what the view has drawn by a world point.
  virtual void ExtendDrawingExtent(const ScenePoint& world_point) = 0;

  // The kind word of an ObjectTypeCode ("" for kinds without a word).
  virtual const char* ShapeKeyword(int kind) const = 0;
  // Selected trunk index, -1 none.
  virtual int SelectedTrunk() const = 0;
  virtual int ColouringMode() const = 0;
  virtual int WireframeSwitch() const = 0;
  // 1 back to navigation after the next edit release, 2 no drag frame, -1 none.
  virtual int OneShotEditKind() const = 0;
  virtual int CadImportFlag() const = 0;
  virtual double LightFactor() const = 0;
  virtual void SetLightFactor(double factor) = 0;
  virtual int ReloadFlag() const = 0;
  virtual int RebuildSwitch() const = 0;
  virtual void SetRebuildSwitch(int on) = 0;
  virtual double WindowScale() const = 0;
  virtual int BackgroundColour() const = 0;
  virtual double LightLevel() const = 0;
  // The "menu_screen_height" setting.
  virtual double MenuScreenHeight() const = 0;
  // True while a movie is recorded; the frame size is then filled in.
  virtual bool MovieFrameSize(int* width, int* height) const = 0;
  virtual const char* WorkFolder() const = 0;
};

}  // namespace scene
