#pragma once
// The interference-check command without its window: the view's settings
// copied into the dialog, the dialog run, and what its closing asks for -
// OK stores the values and runs the check (or, with nothing to test, says
// so and runs the dialog again with the values entered), "色を戻す" takes
// the check's colours off, Cancel does nothing.

#include <functional>

#include "panels/interference/kansyou_form.h"

enum class KansyouClosed { ok, cancel, restore_colours };

// Runs the dialog modally on the form; how it was closed.
using RunKansyouDialog = std::function<KansyouClosed(KansyouForm&)>;

void run_interference_command(XView& view, InterferenceSettings& settings, const KansyouForm::KeyList& keys,
                              const RunKansyouDialog& run);

// Every trunk but the root without the check's colour and translucency,
// then one redraw.
void clear_interference_colours(XView& view);
