// The status line sent to the owner after every redraw. Like every text of
// the program it is CP932; the Japanese words are kept as escaped bytes so
// the source stays encoding-neutral.
#include <cstdio>
#include <string>

#include "common/text/number_text.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kLineFormat = " [\x8d\x73=%d]";  // " [行=%d]"
constexpr const char* kFaceFormat = " [\x96\xca=%d]";  // " [面=%d]"
// " レンズ[%5.1f]目間(%5.3f)"
constexpr const char* kLensFormat = " \x83\x8c\x83\x93\x83\x59[%5.1f]\x96\xda\x8a\xd4(%5.3f)";
constexpr const char* kLookAtFormat = "\x81\xa8\x92\x8d\x8e\x8b(%s %s %s)";  // "→注視(%s %s %s)"

}  // namespace

// The line is built in a thread-local string, so the returned pointer stays valid until the next
// call on the same thread. When out is given, the line is also copied there with its terminator;
// out carries no size, so the caller's buffer must hold the whole line plus one byte.
char* XView::StatusText(char* out) {
  static thread_local std::string text;
  text.clear();
  char part[256];
  XTrunk* trunk = GetTrunk(selection[0]);
  // An index outside the trunk's items leaves item null, which drops only the face part; the line
  // part needs just the trunk and a selected_line of zero or more.
  XLeaves* item = trunk != nullptr && selection[1] >= 0 && selection[1] < trunk->item_count() ? trunk->item(selection[1]) : nullptr;
  if (trunk != nullptr && selected_line >= 0) {
    std::snprintf(part, sizeof part, kLineFormat, selected_line);
    text += part;
  }
  if (item != nullptr && selection[2] >= 0) {
    std::snprintf(part, sizeof part, kFaceFormat, selection[2]);
    text += part;
  }
  if (projection != nullptr) {
    std::snprintf(part, sizeof part, kLensFormat, projection->lens, m_sub_base_kyori);
    text += part;
    char a[64], b[64], c[64];
    const ViewProjection& p = *projection;
    // Each coordinate gets its own buffer, because all three texts must exist at once when
    // snprintf reads them. The buffers are reused for the look-at point once the eye text is in
    // part.
    std::snprintf(part, sizeof part, " eye(%s %s %s)", num_round_to_text(p.eye.x, 0, a), num_round_to_text(p.eye.y, 0, b),
                  num_round_to_text(p.eye.z, 0, c));
    text += part;
    std::snprintf(part, sizeof part, kLookAtFormat, num_round_to_text(p.look_at.x, 0, a),
                  num_round_to_text(p.look_at.y, 0, b), num_round_to_text(p.look_at.z, 0, c));
    text += part;
  }
  if (bridge) {
    std::snprintf(part, sizeof part, " img=%d", bridge->Textures().Count());
    text += part;
  }
  if (out != nullptr) {
    text.copy(out, text.size());
    out[text.size()] = '\0';
  }
  return text.data();
}

void XView::SendStatusText() {
  // Static storage keeps the pointer sent in lParam valid after this function returns; the next
  // call overwrites the text. At most 1023 bytes of the line fit.
  static char shared[1024];
  std::snprintf(shared, sizeof shared, "%s", StatusText(nullptr));
  platform::send_message(owner_window, JCOM_STATUS_TEXT, 0, reinterpret_cast<platform::LParam>(shared));
}
