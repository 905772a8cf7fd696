// One pair of trunks of an interference check: item against item through
// the coarse test, face against face through the fine one, and the red
// mark on both trunks of a colliding pair.
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/interference/interference_marks.h"

namespace {

// Pairs that count as joined: a trunk with itself, with its parent or child, and with its
// grandparent or grandchild, whichever way round they come. Siblings are not in it and do get
// tested. Both pointers are read unchecked, so the caller rules out null first.
bool related(const XTrunk* a, const XTrunk* b) {
  if (a == b || a->parent == b || b->parent == a) return true;
  return (a->parent != nullptr && a->parent->parent == b) || (b->parent != nullptr && b->parent->parent == a);
}

// The coarse test on the two items comes first, so the nested face loops run just for items that
// may touch. The first face pair that interferes settles the answer.
bool items_collide(XLeaves& p, XLeaves& q) {
  if (XView::ItemsMayInterfere(&p, &q) == 0) return false;
  for (int k = 0; k < p.face_count(); ++k) {
    const XLeaf* f = p.face(k);
    if (f == nullptr) continue;
    for (int l = 0; l < q.face_count(); ++l) {
      const XLeaf* g = q.face(l);
      if (g != nullptr && XView::FacesInterfere(f, g) != 0) return true;
    }
  }
  return false;
}

}  // namespace

bool XView::ShowsHighlightMark(const XTrunk* trunk) {
  return trunk != nullptr && ((trunk->colour_override == kInterferenceRed &&
                               trunk->transparency_override == kInterferenceRedTranslucency) ||
                              (trunk->colour_override == kInterferencePale &&
                               trunk->transparency_override == kInterferencePaleTranslucency));
}

int XView::TrunksCollide(const XTrunk* a, const XTrunk* b) {
  if (a == nullptr || b == nullptr) return 0;
  // Both loops start at 1, which leaves the head item of each trunk out of the test.
  for (int i = 1; i < a->item_count(); ++i) {
    XLeaves* p = a->item(i);
    if (p == nullptr) continue;
    for (int j = 1; j < b->item_count(); ++j) {
      XLeaves* q = b->item(j);
      if (q != nullptr && items_collide(*p, *q)) return 1;
    }
  }
  return 0;
}

// The result tells whether the pair was tested, not whether it collides: 0 for a null or related
// pair, 1 otherwise. A collision shows in the marks and in count.
int XView::TestTrunkPair(XTrunk* a, XTrunk* b, int* count) {
  if (a == nullptr || b == nullptr || related(a, b)) return 0;
  if (TrunksCollide(a, b) == 0) return 1;
  for (XTrunk* trunk : {b, a}) {
    // A trunk already red from an earlier pair is neither marked nor counted again, so count grows
    // by trunks newly marked: 0, 1 or 2 for a pair.
    if (trunk->colour_override == kInterferenceRed) continue;
    trunk->colour_override = kInterferenceRed;
    trunk->held_colour = kInterferenceRed;
    trunk->transparency_override = kInterferenceRedTranslucency;
    ApplyTrunkHighlight(trunk->number, trunk);
    if (count != nullptr) ++*count;
  }
  return 1;
}
