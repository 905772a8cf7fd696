// Receiving CAD exchange text: a height field of triangles read into poly
// items with their shared corners smoothed, against reading the same poly
// items as model text (the reader's own cost without the smoothing).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <string>

#include "common/draw/desktop.h"
#include "platform/clipboard/clipboard.h"
#include "platform/window/window.h"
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

void BM_ReceiveCadText(benchmark::State& state) {
  XView& view = View();
  clipboard_put_text(ExchangeText(static_cast<int>(state.range(0))).c_str(), 0);
  for (auto _ : state) {
    view.ReceiveCadFigure();
    state.PauseTiming();
    view.ResetModel();
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(2 * state.range(0) * state.range(0));
}
BENCHMARK(BM_ReceiveCadText)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The poly item lines the import makes, read as model text under a trunk.
void BM_ReadSamePolysAsModelText(benchmark::State& state) {
  XView& view = View();
  clipboard_put_text(ExchangeText(static_cast<int>(state.range(0))).c_str(), 0);
  view.ReceiveCadFigure();
  std::string text;
  view.WriteSubtree(view.root, &text);
  view.ResetModel();
  for (auto _ : state) {
    view.PushBlock(view.root, "");
    view.ParseModelText(("{\r\n" + text + "}\r\n").c_str());
    view.PopBlock("");
    view.RefreshDisplayFlags();
    view.Redraw(1);
    state.PauseTiming();
    view.ResetModel();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadSamePolysAsModelText)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
