// The view at model scale: generated models of 1,000, 10,000 and 100,000
// items (boxes, balls and cylinders in three levels of nested trunks) are
// opened to the first picture, redrawn, picked at one pixel and saved with
// their preview, at 640 x 480, each beside its floor in the same run: the
// file read and cut into fields, triangle arrays built straight from the
// item lines, one bare draw of the same triangles in the same context, a
// ray cast over every triangle, and a plain atomic write of the same bytes.
// The open is also told in its two stages, each beside its floor: reading
// the file into records (read_s, read_x) and building what the first
// picture draws from them (build_s, build_x). The open draws its first
// picture itself, so the building stage holds one rasterising of it; the
// stage without it (build_raster_free_x) leaves out one frame drawn from
// what the open built (picture_s). The open is timed after the process
// opened the smaller models and read the file three times; the first open
// in a fresh process of this program is timed as well (fresh_open_s,
// fresh_picture_s). Peak memory is taken around each open. The first pick
// and the first save of a model just opened are timed apart from the
// later ones, which would hide them (the first pick makes the pick index):
// from 10,000 items on the first pick must take no longer than one bare
// frame, the first save no longer than twice the sum of a plain write of
// its bytes and one bare frame. After timing: the open holds every item line of its
// file, the first picture covers the pixels the bare draw covers, the
// picks (the first and the later) name the trunk and item the ray cast
// finds, and the saved file holds every item line. A wrong result or a
// missed goal fails the run (exit status 1).
//
// Besides the benchmarks (no arguments, or Google Benchmark's), for the
// peer script, each failing (status 1) when the model does not open whole:
//   model_scale_bench --write <items> <folder>  writes scale.fig and the same
//     triangles as binary STL (scale.stl) into the folder;
//   model_scale_bench --stl <file.fig> <file.stl>  writes the triangles of a
//     model file as binary STL;
// both print "items <n> triangles <n>". And for the benchmark itself:
//   model_scale_bench --first-open <file.fig>  prints the seconds of the
//     open and of the first picture after it, the process's first acts.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/checked_run.h"
#include "bench/owned_view.h"
#include "bench/scale_floors.h"
#include "bench/scale_model.h"
#include "common/text/text_lines.h"
#include "platform/atomic_file.h"
#include "platform/heap_pages.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/model_text.h"

namespace {

namespace fs = std::filesystem;
using namespace bench::scale;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSizes[] = {1000, 10000, 100000};
// The first pick's and first save's goals hold from this size on; below it
// their fixed costs (the first shaders of the pick's and the preview's
// drawing, the image writer's first use) outweigh a frame of so few
// triangles.
constexpr int kFirstUseGoalItems = 10000;
constexpr double kModelBytesPerTriangle = 250;

fs::path folder() {
  static const fs::path path = [] {
    fs::path p = fs::temp_directory_path() / ("kobu-scale-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
  }();
  return path;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path model_file(int items) {
  const fs::path path = folder() / ("scale" + std::to_string(items) + ".fig");
  if (!fs::exists(path)) {
    std::ofstream(path, std::ios::binary) << generate(items);
  }
  return path;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

std::unique_ptr<bench::OwnedView> new_view() {
  auto owned = std::make_unique<bench::OwnedView>(kWidth, kHeight);
  owned->view.LayoutWindows(0, kWidth, kHeight);
  owned->view.flight_time = 0;  // placed at once: the open is timed, not a flight
  return owned;
}

void first_picture(XView& view) { view.Redraw(0); }

// Items of every trunk, head items left out.
long model_items(XView& view) {
  long items = 0;
  for (int t = 1; t < view.TrunkCount(); ++t)
    if (XTrunk* trunk = view.GetTrunk(t)) items += trunk->item_count() - 1;
  return items;
}

// Whether the open took the file whole: it opened, and holds as many items
// as the file has item lines, at least one.
bool opened_whole(XView& view, int opened, const fs::path& path) {
  const long lines = count_item_lines(read_file(path));
  return opened == 1 && lines > 0 && model_items(view) == lines;
}

// The model opened in a new view and its first picture drawn; null when
// the open failed or left items out.
std::unique_ptr<bench::OwnedView> open_view(const fs::path& path) {
  auto owned = new_view();
  const int opened = owned->view.OpenModelAndShow(path.string().c_str());
  if (!opened_whole(owned->view, opened, path)) return nullptr;
  first_picture(owned->view);
  return owned;
}

// The open's reading stage alone, in a view of its own: the file's bytes
// as the open takes them, and every line through the view's own reader
// into trunks and item records, as the open reads its file into the root;
// item lines stop at their record, where the open goes on to build each
// item's shape (they skip only the reader's choice by their first word).
double read_records(const fs::path& path) {
  const auto owned = new_view();
  XView& view = owned->view;
  const auto t0 = std::chrono::steady_clock::now();
  const std::string text = model_text_of(view.ReadModelFileText(path.string()).value(), false);
  view.BeginRead();
  view.PushBlock(view.root, "");
  std::string line = "{";
  view.ParseModelLine(line.data(), 0);
  int pos = 0, line_number = 0;
  while (pos >= 0 && text[static_cast<std::size_t>(pos)] != '\0') {
    int len = 0;
    const int next = text_next_line(text.c_str(), pos, &len);
    ++line_number;
    if (len > 0) {
      line.assign(text, static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
      if (is_item_line(line)) {
        view.ReadItemRecord(line.c_str(), line_number);
      } else {
        view.ParseModelLine(line.data(), line_number);
      }
    }
    pos = next;
  }
  line = "}";
  view.ParseModelLine(line.data(), 0);
  view.PopBlock("");
  view.EndRead();
  return seconds_since(t0);
}

// The model last opened, kept for the benchmarks that follow its open.
struct Loaded {
  int items = 0;
  std::unique_ptr<bench::OwnedView> owned;
  WorldTriangles triangles;
  std::unique_ptr<BareDraw> bare;
  std::map<const void*, int> trunk_of;  // item -> trunk index
  // The pixel picked: the first one from the centre outwards on which the
  // ray cast finds an item.
  int pick_x = kWidth / 2, pick_y = kHeight / 2;

  XView& view() { return owned->view; }
  CO3duGLModelar& model() { return *view().bridge->Modelar(); }

  void drop() {
    bare.reset();
    owned.reset();
    triangles = {};
    trunk_of.clear();
    items = 0;
    ::malloc_trim(0);
  }
  void adopt(int n, std::unique_ptr<bench::OwnedView> view_owned) {
    items = n;
    owned = std::move(view_owned);
    read_world_triangles(model(), triangles);
    bare = std::make_unique<BareDraw>(model(), *view().main_dc, triangles);
    bare->frame();
    for (int r = 0; r < 40; ++r) {
      double o[3], d[3];
      bare->ray(kWidth / 2 + r, kHeight / 2 + r / 2, o, d);
      if (cast_ray(triangles, o, d) >= 0) {
        pick_x = kWidth / 2 + r;
        pick_y = kHeight / 2 + r / 2;
        break;
      }
    }
    for (int t = 0; t < view().TrunkCount(); ++t) {
      XTrunk* trunk = view().GetTrunk(t);
      if (trunk == nullptr) continue;
      for (int i = 0; i < trunk->item_count(); ++i) trunk_of[trunk->item(i)] = t;
    }
  }
};

Loaded& loaded() {
  static Loaded l;
  return l;
}

// The model of so many items, opened once for the benchmarks that follow;
// the program ends when it does not open whole.
Loaded* ensure(int items) {
  Loaded& l = loaded();
  if (l.items != items) {
    l.drop();
    auto owned = open_view(model_file(items));
    if (!owned) bench::abandon("the model did not open whole");
    l.adopt(items, std::move(owned));
  }
  return &l;
}

// Buffer bytes and vertices of the view's batches per triangle they draw.
struct BatchUse {
  double bytes_per_tri = 0, vertices_per_tri = 0;
};
BatchUse batch_use(CO3duGLModelar& model) {
  double bytes = 0, vertices = 0, triangles = 0;
  for (const auto& batch : model.m_structure.m_batches.All()) {
    const int index_size = batch->indexType == GL_UNSIGNED_SHORT ? 2 : 4;
    double indices = 0;
    for (const CO3duGLBatchRange& range : batch->ranges) {
      vertices += range.end - range.start + 1;
      indices += range.count;
      if (range.mode == GL_TRIANGLES) triangles += range.count / 3;
    }
    bytes += static_cast<double>(batch->indicesAt) + indices * index_size;
  }
  if (triangles == 0) return {};
  return {bytes / triangles, vertices / triangles};
}

// The floor of reading: the file read and cut into fields.
long read_and_split(const fs::path& path, std::string& text, std::vector<std::string_view>& fields) {
  text = read_file(path);
  return split_fields(text, fields);
}

// The open's two stages beside their floors, each the best of a few runs:
// reading the file into records against reading and cutting it into
// fields, and the rest of the open (from records to what the first picture
// draws, the view's own creation left out) against triangle arrays built
// from those fields. The reading starts from a trimmed heap as the open
// does, so that both pay alike for the pages their records take.
struct Stages {
  double read_s = 1e300, split_s = 1e300, plain_s = 1e300;
};
Stages time_stages(const fs::path& path, int runs) {
  Stages best;
  std::string text;
  std::vector<std::string_view> fields;
  Soup soup;
  for (int r = 0; r < runs; ++r) {
    ::malloc_trim(0);  // from a trimmed heap, as the open reads
    best.read_s = std::min(best.read_s, read_records(path));
    auto t = std::chrono::steady_clock::now();
    read_and_split(path, text, fields);
    best.split_s = std::min(best.split_s, seconds_since(t));
    t = std::chrono::steady_clock::now();
    build_plain(fields, soup);
    best.plain_s = std::min(best.plain_s, seconds_since(t));
  }
  return best;
}

// Resident growth of an empty view from its creation to its first picture,
// measured after a first empty view has loaded what a process loads once
// (the GL driver, fonts), as it is for every model opened after it.
long empty_growth_kib() {
  static const long growth = [] {
    const auto empty_view = [] {
      bench::OwnedView owned(kWidth, kHeight);
      owned.view.LayoutWindows(0, kWidth, kHeight);
      first_picture(owned.view);
    };
    loaded().drop();
    empty_view();
    loaded().drop();
    const long before = status_kib("VmRSS");
    reset_peak();
    empty_view();
    return status_kib("VmHWM") - before;
  }();
  return growth;
}

// The open and the first picture as the first thing a process does, timed
// as in the benchmark, in a fresh process of this program.
struct FreshOpen {
  bool whole = false;
  double open_s = 0, picture_s = 0;
};
FreshOpen fresh_first_open(const fs::path& path) {
  const std::string command = fs::read_symlink("/proc/self/exe").string() + " --first-open '" + path.string() + "'";
  FreshOpen fresh;
  std::FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return fresh;
  const bool read = std::fscanf(child, "%lf %lf", &fresh.open_s, &fresh.picture_s) == 2;
  fresh.whole = ::pclose(child) == 0 && read;
  return fresh;
}

int first_open(const fs::path& path) {
  const auto t0 = std::chrono::steady_clock::now();
  auto owned = new_view();
  const int opened = owned->view.OpenModelAndShow(path.string().c_str());
  const double open_s = seconds_since(t0);
  const auto t1 = std::chrono::steady_clock::now();
  first_picture(owned->view);
  const double picture_s = seconds_since(t1);
  if (!opened_whole(owned->view, opened, path)) return 1;
  std::printf("%.6f %.6f\n", open_s, picture_s);
  return 0;
}

void BM_OpenToFirstPicture(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const fs::path path = model_file(items);
  const long empty = empty_growth_kib();
  double open_s = 0, view_s = 0, picture_s = 0;
  long peak = 0, growth = 0;
  bool whole = false;
  Stages stages;
  for (auto _ : state) {
    state.PauseTiming();
    loaded().drop();
    stages = time_stages(path, 3);
    ::malloc_trim(0);  // the open's growth is measured from a trimmed heap
    const long before = status_kib("VmRSS");
    reset_peak();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto owned = new_view();
    view_s = seconds_since(t0);
    const int opened = owned->view.OpenModelAndShow(path.string().c_str());
    open_s = seconds_since(t0);
    const auto t1 = std::chrono::steady_clock::now();
    first_picture(owned->view);
    picture_s = seconds_since(t1);
    state.PauseTiming();
    peak = status_kib("VmHWM");
    growth = peak - before;
    whole = opened_whole(owned->view, opened, path);
    if (whole) loaded().adopt(items, std::move(owned));
    state.ResumeTiming();
  }
  if (!whole) {
    bench::fail(state, "the model did not open whole");
    return;
  }
  const FreshOpen fresh = fresh_first_open(path);
  if (!fresh.whole) {
    bench::fail(state, "the model did not open whole in a fresh process");
    return;
  }
  state.counters["fresh_open_s"] = fresh.open_s;
  state.counters["fresh_picture_s"] = fresh.picture_s;
  Loaded& l = loaded();
  const double triangles = static_cast<double>(l.triangles.count());
  state.counters["open_s"] = open_s;
  const double build_s = open_s - view_s - stages.read_s;
  state.counters["read_s"] = stages.read_s;
  state.counters["read_x"] = stages.read_s / stages.split_s;
  state.counters["build_s"] = build_s;
  state.counters["build_x"] = build_s / stages.plain_s;
  state.counters["build_raster_free_x"] = (build_s - picture_s) / stages.plain_s;
  state.counters["picture_s"] = picture_s;
  state.counters["triangles"] = triangles;
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
  const double model_bytes = static_cast<double>(growth - empty) * 1024 / triangles;
  state.counters["model_B_per_tri"] = model_bytes;
  state.counters["empty_MiB"] = static_cast<double>(empty) / 1024;
  const BatchUse batches = batch_use(l.model());
  state.counters["batch_B_per_tri"] = batches.bytes_per_tri;
  state.counters["batch_v_per_tri"] = batches.vertices_per_tri;
  // The first picture must cover what the bare draw of its triangles covers.
  OfuColorValue background;
  l.model().GetBkColor(background);
  l.view().Redraw(0);
  const long ours = covered_pixels(*l.view().main_dc, background);
  l.bare->frame();
  const long bare = covered_pixels(*l.view().main_dc, background);
  state.counters["covered_px"] = static_cast<double>(ours);
  if (ours <= 0 || std::labs(ours - bare) > bare / 200) {
    char what[128];
    std::snprintf(what, sizeof what, "the picture covers %ld pixels, the bare draw %ld", ours, bare);
    bench::fail(state, what);
  }
  // The model's memory goal, at 10,000 items and more.
  if (items >= 10000 && model_bytes > kModelBytesPerTriangle) {
    char what[96];
    std::snprintf(what, sizeof what, "the model takes %.0f bytes a triangle, over %.0f", model_bytes,
                  kModelBytesPerTriangle);
    bench::fail(state, what);
  }
}

void BM_Redraw(benchmark::State& state) {
  Loaded* const l = ensure(static_cast<int>(state.range(0)));
  for (auto _ : state) l->view().Redraw(0);
  state.counters["triangles"] = static_cast<double>(l->triangles.count());
}

void BM_BareDraw(benchmark::State& state) {
  Loaded* const l = ensure(static_cast<int>(state.range(0)));
  for (auto _ : state) l->bare->frame();
  state.counters["triangles"] = static_cast<double>(l->triangles.count());
}

// The best of three bare frames of the loaded model.
double bare_frame_s(Loaded& l) {
  double best = 1e300;
  for (int r = 0; r < 3; ++r) {
    const auto t = std::chrono::steady_clock::now();
    l.bare->frame();
    best = std::min(best, seconds_since(t));
  }
  return best;
}

struct Picked {
  int trunk = 0, item = -1;
};

Picked pick_in(XView& view, int x, int y) {
  Picked p;
  int face = -1;
  ScenePoint hit{0, 0, 0};
  view.PickAt(pack_window_point(x, y), &p.trunk, &p.item, &face, 1, 0, &hit);
  return p;
}

Picked pick(Loaded& l) { return pick_in(l.view(), l.pick_x, l.pick_y); }

// Fails the run unless the pick names the trunk and item the ray cast finds
// at the pixel.
void check_pick(benchmark::State& state, Loaded& l, Picked p, const char* which) {
  double o[3], d[3];
  l.view().Redraw(0);
  l.bare->frame();
  l.bare->ray(l.pick_x, l.pick_y, o, d);
  const long nearest = cast_ray(l.triangles, o, d);
  const void* expected = nearest < 0 ? nullptr : l.triangles.owner[static_cast<std::size_t>(nearest)];
  const int expected_trunk = expected == nullptr ? 0 : l.trunk_of[expected];
  XTrunk* picked_trunk = l.view().GetTrunk(p.trunk);
  const void* picked = picked_trunk != nullptr && p.item >= 0 ? picked_trunk->item(p.item) : nullptr;
  if (expected == nullptr || picked != expected || p.trunk != expected_trunk) {
    char what[160];
    std::snprintf(what, sizeof what, "the %s pick gave trunk %d item %d, the ray cast trunk %d (%s)", which, p.trunk,
                  p.item, expected_trunk, expected == nullptr ? "nothing" : "an item");
    bench::fail(state, what);
  }
}

void BM_Pick(benchmark::State& state) {
  Loaded* const l = ensure(static_cast<int>(state.range(0)));
  Picked p;
  for (auto _ : state) p = pick(*l);
  check_pick(state, *l, p, "later");
}

void BM_RayCast(benchmark::State& state) {
  Loaded* const l = ensure(static_cast<int>(state.range(0)));
  double o[3], d[3];
  l->bare->ray(l->pick_x, l->pick_y, o, d);
  long nearest = -1;
  for (auto _ : state) benchmark::DoNotOptimize(nearest = cast_ray(l->triangles, o, d));
  if (nearest < 0) bench::fail(state, "the ray met nothing");
}

// The model of so many items opened anew in a view of its own, for a first
// use timed right after its first picture; the program ends when it
// does not open whole.
std::unique_ptr<bench::OwnedView> open_anew(int items) {
  loaded().drop();
  auto owned = open_view(model_file(items));
  if (!owned) bench::abandon("the model did not open whole");
  return owned;
}

// A first use is timed once for each model opened anew, so one wait for
// the disk or a core lengthens it with nothing to even it out: a first use
// over its goal is timed again, each time on the model opened anew, up to
// this many times, and the best counts. A slow first use is slow each time.
constexpr int kFirstUseRetries = 2;

struct FirstPick {
  Picked picked;
  double seconds = 0;
};

// The model opened anew and picked once at the pixel the model of this
// size picks (the camera's fit places the model anew as it did); the view
// then serves the later benchmarks.
FirstPick time_first_pick(int items) {
  const Loaded* const before = ensure(items);
  const int x = before->pick_x, y = before->pick_y;
  auto owned = open_anew(items);
  FirstPick first;
  const auto t = std::chrono::steady_clock::now();
  first.picked = pick_in(owned->view, x, y);
  first.seconds = seconds_since(t);
  loaded().adopt(items, std::move(owned));
  return first;
}

// The first pick of a model just opened: it makes what the picks keep of
// the shapes, and must take no longer than one bare frame (from
// kFirstUseGoalItems on). It must answer as the later picks do.
void BM_FirstPick(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  FirstPick first;
  for (auto _ : state) {
    first = time_first_pick(items);
    state.SetIterationTime(first.seconds);
  }
  Loaded& l = loaded();
  const double bare_s = bare_frame_s(l);
  const auto over_goal = [&] { return items >= kFirstUseGoalItems && first.seconds > bare_s; };
  int tries = 1;
  for (; tries <= kFirstUseRetries && over_goal(); ++tries) {
    const FirstPick again = time_first_pick(items);
    if (again.seconds < first.seconds) first = again;
  }
  const Picked later = pick(loaded());
  check_pick(state, loaded(), first.picked, "first");
  if (later.trunk != first.picked.trunk || later.item != first.picked.item)
    bench::fail(state, "the first pick differs from the later");
  state.counters["first_pick_s"] = first.seconds;
  state.counters["bare_frame_s"] = bare_s;
  state.counters["first_pick_x"] = first.seconds / bare_s;
  state.counters["first_use_tries"] = tries;
  if (over_goal()) {
    char what[128];
    std::snprintf(what, sizeof what, "the first pick took %.1f ms, over one bare frame of %.1f ms", first.seconds * 1e3,
                  bare_s * 1e3);
    bench::fail(state, what);
  }
}

// Fails the run unless the saved file holds every item line and a preview.
void check_saved(benchmark::State& state, const fs::path& path, int items) {
  const std::string saved = read_file(path);
  const int lines = count_item_lines(saved);
  state.counters["item_lines"] = lines;
  state.counters["bytes"] = static_cast<double>(saved.size());
  if (lines != items) bench::fail(state, "the saved file lacks item lines");
  if (!fs::exists(fs::path(path).replace_extension(".png"))) bench::fail(state, "no preview was written");
}

void save(XView& view, const fs::path& path) {
  view.root->modified = 1;  // a model not changed is not written
  view.SaveModel(path.string().c_str(), 1);
}

fs::path saved_file(int items) { return folder() / ("saved" + std::to_string(items) + ".fig"); }

void BM_Save(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  Loaded* const l = ensure(items);
  for (auto _ : state) save(l->view(), saved_file(items));
  check_saved(state, saved_file(items), items);
}

// The model opened anew and saved once to `path`: the seconds of that
// first save. The view then serves the later benchmarks.
double time_first_save(int items, const fs::path& path) {
  auto owned = open_anew(items);
  fs::remove(path);
  fs::remove(fs::path(path).replace_extension(".png"));
  const auto t = std::chrono::steady_clock::now();
  save(owned->view, path);
  const double seconds = seconds_since(t);
  loaded().adopt(items, std::move(owned));
  return seconds;
}

// The first save of a model just opened: it must take no longer than twice
// the sum of a plain atomic write of the same bytes and one bare frame (the
// preview's), from kFirstUseGoalItems on.
void BM_FirstSave(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const fs::path path = folder() / ("first" + std::to_string(items) + ".fig");
  double first_s = 0;
  for (auto _ : state) {
    first_s = time_first_save(items, path);
    state.SetIterationTime(first_s);
  }
  check_saved(state, path, items);
  const std::string bytes = read_file(path);
  double write_s = 1e300;
  for (int r = 0; r < 3; ++r) {
    const auto t = std::chrono::steady_clock::now();
    platform::write_file_atomic(folder() / "plain.fig", bytes);
    write_s = std::min(write_s, seconds_since(t));
  }
  const double bare_s = bare_frame_s(loaded());
  const auto over_goal = [&] { return items >= kFirstUseGoalItems && first_s > 2 * (write_s + bare_s); };
  int tries = 1;
  for (; tries <= kFirstUseRetries && over_goal(); ++tries) first_s = std::min(first_s, time_first_save(items, path));
  state.counters["first_save_s"] = first_s;
  state.counters["write_s"] = write_s;
  state.counters["bare_frame_s"] = bare_s;
  state.counters["first_save_x"] = first_s / (write_s + bare_s);
  state.counters["first_use_tries"] = tries;
  if (over_goal()) {
    char what[160];
    std::snprintf(what, sizeof what,
                  "the first save took %.1f ms, over twice the sum of a write (%.1f ms) and a bare frame (%.1f ms)",
                  first_s * 1e3, write_s * 1e3, bare_s * 1e3);
    bench::fail(state, what);
  }
}

void BM_AtomicWrite(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::string bytes = read_file(saved_file(items));
  const fs::path path = folder() / ("plain" + std::to_string(items) + ".fig");
  for (auto _ : state) benchmark::DoNotOptimize(platform::write_file_atomic(path, bytes));
  if (bytes.empty() || read_file(path) != bytes) bench::fail(state, "nothing written");
}

void BM_ReadAndSplit(benchmark::State& state) {
  const fs::path path = model_file(static_cast<int>(state.range(0)));
  std::string text;
  std::vector<std::string_view> fields;
  long count = 0;
  for (auto _ : state) benchmark::DoNotOptimize(count = read_and_split(path, text, fields));
  state.counters["fields"] = static_cast<double>(count);
}

void BM_BuildPlain(benchmark::State& state) {
  std::string text;
  std::vector<std::string_view> fields;
  read_and_split(model_file(static_cast<int>(state.range(0))), text, fields);
  Soup soup;
  for (auto _ : state) build_plain(fields, soup);
  state.counters["triangles"] = static_cast<double>(soup.triangles());
}

void register_all() {
  for (int n : kSizes) {
    benchmark::RegisterBenchmark("BM_ReadAndSplit", BM_ReadAndSplit)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BuildPlain", BM_BuildPlain)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenToFirstPicture", BM_OpenToFirstPicture)
        ->Arg(n)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Redraw", BM_Redraw)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_BareDraw", BM_BareDraw)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Pick", BM_Pick)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_FirstPick", BM_FirstPick)
        ->Arg(n)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("BM_RayCast", BM_RayCast)->Arg(n)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Save", BM_Save)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_FirstSave", BM_FirstSave)
        ->Arg(n)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("BM_AtomicWrite", BM_AtomicWrite)->Arg(n)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
}

// Binary STL of the triangles: 80-byte header, count, 50 bytes a triangle.
void write_stl(const fs::path& path, const WorldTriangles& t) {
  std::ofstream out(path, std::ios::binary);
  char header[80] = "kobu scale model";
  out.write(header, sizeof header);
  const std::uint32_t count = static_cast<std::uint32_t>(t.count());
  out.write(reinterpret_cast<const char*>(&count), 4);
  for (long i = 0; i < t.count(); ++i) {
    const float* p = t.data.data() + 18 * i;
    out.write(reinterpret_cast<const char*>(p + 3), 12);  // the first corner's normal
    for (int c = 0; c < 3; ++c) out.write(reinterpret_cast<const char*>(p + 6 * c), 12);
    const std::uint16_t attribute = 0;
    out.write(reinterpret_cast<const char*>(&attribute), 2);
  }
}

// Writes the triangles of a model file as binary STL; fails when the model
// does not open whole, or holds other than `items` items (when given).
int write_triangles(const fs::path& fig, const fs::path& stl, long items = -1) {
  auto owned = open_view(fig);
  if (!owned || (items >= 0 && model_items(owned->view) != items)) {
    std::fprintf(stderr, "%s did not open whole\n", fig.c_str());
    return 1;
  }
  WorldTriangles triangles;
  read_world_triangles(*owned->view.bridge->Modelar(), triangles);
  if (triangles.count() == 0) {
    std::fprintf(stderr, "%s has no triangles\n", fig.c_str());
    return 1;
  }
  write_stl(stl, triangles);
  std::printf("items %ld triangles %ld\n", model_items(owned->view), triangles.count());
  return 0;
}

int write_models(int items, const fs::path& into) {
  fs::create_directories(into);
  const fs::path fig = into / "scale.fig";
  std::ofstream(fig, std::ios::binary) << generate(items);
  return write_triangles(fig, into / "scale.stl", items);
}

}  // namespace

int main(int argc, char** argv) {
  platform::restart_with_large_heap_pages(argv);  // as the program runs
  if (argc == 4 && std::string(argv[1]) == "--write") return write_models(std::atoi(argv[2]), argv[3]);
  if (argc == 4 && std::string(argv[1]) == "--stl") return write_triangles(argv[2], argv[3]);
  if (argc == 3 && std::string(argv[1]) == "--first-open") return first_open(argv[2]);
  register_all();
  const int result = bench::run_checked(argc, argv);
  loaded().drop();
  fs::remove_all(folder());
  return result;
}
