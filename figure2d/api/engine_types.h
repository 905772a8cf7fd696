#pragma once
// The public C header seen with the engine's own types: a translation unit
// that includes this and the engine's headers gets every public declaration
// checked against the engine's own by the compiler.

#include "figure2d/core/figure_context.h"
#include "figure2d/core/figure_handle.h"
#include "platform/dc/dc.h"

#define KOBUFIG_ENGINE_TYPES
using KobufigHandle = FigureHandle;
using KobufigBlock = platform::MemHandle;
using KobufigDc = platform::Dc;
using KobufigContext = FigureContext;
#include "figure2d/include/kobufig.h"

// Locks the handle for one call of op on the context; fail when it cannot
// be locked.
template <typename Result, typename Op>
Result xtob_call(FigureHandle handle, Result fail, Op op) {
  LockedFigure figure(handle);
  if (!figure) return fail;
  return op(figure.get());
}
