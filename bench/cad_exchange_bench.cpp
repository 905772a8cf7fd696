// Receiving CAD exchange text: a height field of triangles read into poly
// items with their shared corners smoothed, against reading the same poly
// items as model text (the reader's own cost without the smoothing).
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <string>

#include "common/draw/desktop.h"
#include "platform/clipboard/clipboard.h"
#include "platform/window/window.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/record/object_type.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

double Height(int i, int j) { return 2.0 * std::sin(i * 0.3) * std::cos(j * 0.2); }

// An n x n grid of cells, two triangles each.
std::string ExchangeText(int n) {
  std::string text = "!trunk\r\n!color,200,180,160\r\n";
  char line[256];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      std::snprintf(line, sizeof line, "!poly,3,%d,%d,%.3f,%d,%d,%.3f,%d,%d,%.3f\r\n", i, j, Height(i, j), i + 1, j,
                    Height(i + 1, j), i + 1, j + 1, Height(i + 1, j + 1));
      text += line;
      std::snprintf(line, sizeof line, "!poly,3,%d,%d,%.3f,%d,%d,%.3f,%d,%d,%.3f\r\n", i, j, Height(i, j), i + 1,
                    j + 1, Height(i + 1, j + 1), i, j + 1, Height(i, j + 1));
      text += line;
    }
  }
  return text;
}

struct Fixture {
  Fixture() {
    platform::set_clipboard_store(platform::make_memory_clipboard_store());
    platform::WindowDesc desc;
    desc.rect = {0, 0, 320, 240};
    owner = platform::create_window(desc);
    view = new XView(owner, nullptr);
  }
  int argc = 1;
  char name[8] = "bench";
  char* argv[2] = {name, nullptr};
  QGuiApplication app{argc, argv};
  platform::WindowHandle owner = platform::WindowHandle::none;
  XView* view = nullptr;  // lives for the whole run
};

XView& View() {
  static Fixture* fixture = new Fixture;
  return *fixture->view;
}

// What a read left in the model: trunks beside the root, and poly items
// with the faces built for them.
struct Made {
  int trunks = 0;
  int polys = 0;
  int faces = 0;
};

Made Count(const XView& view) {
  Made made;
  for (int i = 0; i < view.TrunkCount(); ++i) {
    const XTrunk* trunk = view.GetTrunk(i);
    if (trunk == nullptr || trunk == view.root) continue;
    ++made.trunks;
    for (int k = 0; k < trunk->item_count(); ++k) {
      XLeaves* item = trunk->item(k);
      if (item->record().kind != kObjectPoly) continue;
      ++made.polys;
      made.faces += item->face_count();
    }
  }
  return made;
}

// A new top trunk over one trunk (the text's one part) holding a built
// triangle for each poly line.
std::string Fault(const Made& made, const Made& before, int n) {
  const int triangles = 2 * n * n;
  const Made added{made.trunks - before.trunks, made.polys - before.polys, made.faces - before.faces};
  if (added.trunks == 2 && added.polys == triangles && added.faces == triangles) return {};
  return "added trunks " + std::to_string(added.trunks) + ", polys " + std::to_string(added.polys) + ", faces " +
         std::to_string(added.faces) + "; expected 2 trunks and " + std::to_string(triangles) + " triangles";
}

void BM_ReceiveCadText(benchmark::State& state) {
  XView& view = View();
  const int n = static_cast<int>(state.range(0));
  clipboard_put_text(ExchangeText(n).c_str(), 0);
  view.ResetModel();
  const Made before = Count(view);
  std::string fault;
  for (auto _ : state) {
    view.ReceiveCadFigure();
    state.PauseTiming();
    if (fault.empty()) fault = Fault(Count(view), before, n);
    view.ResetModel();
    state.ResumeTiming();
  }
  if (!fault.empty()) bench::fail(state, fault.c_str());
  state.counters["triangles"] = static_cast<double>(2 * state.range(0) * state.range(0));
}
BENCHMARK(BM_ReceiveCadText)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The poly item lines the import makes, read as model text under a trunk.
void BM_ReadSamePolysAsModelText(benchmark::State& state) {
  XView& view = View();
  const int n = static_cast<int>(state.range(0));
  clipboard_put_text(ExchangeText(n).c_str(), 0);
  view.ReceiveCadFigure();
  std::string text;
  view.WriteSubtree(view.root, &text);
  view.ResetModel();
  const Made before = Count(view);
  std::string fault;
  for (auto _ : state) {
    view.PushBlock(view.root, "");
    view.ParseModelText(("{\r\n" + text + "}\r\n").c_str());
    view.PopBlock("");
    view.RefreshDisplayFlags();
    view.Redraw(1);
    state.PauseTiming();
    if (fault.empty()) fault = Fault(Count(view), before, n);
    view.ResetModel();
    state.ResumeTiming();
  }
  if (!fault.empty()) bench::fail(state, fault.c_str());
}
BENCHMARK(BM_ReadSamePolysAsModelText)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
