#pragma once
// Helpers for the DXF tests: a figure with a private engine folder, the
// elements of a run read back from the store, and DXF text built in place.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/io/dxf/dxf_mapping.h"
#include "figure2d/io/dxf/dxf_reader.h"
#include "figure2d/text/text_layout.h"
#include "tests/figure2d/open_figure.h"
#include "tests/support/temp_dir.h"

inline const std::string kDxfData = KOBU_TEST_DATA_DIR "/figure2d/dxf/";

struct Element {
  int slot, kind, layer, group, color, style;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;          // line ends; arc centre in x1, y1
  double r = 0, start = 0, end = 0;               // arc
  TextParams text{};                               // texts
  std::string chars;
};

// The elements from start to the end marker.
inline std::vector<Element> elements_of(FigureContext* ctx, int start = 0) {
  std::vector<Element> out;
  for (int s = start; s < ctx->mat; ++s) {
    const int code = slot_code(ctx, s);
    if (code == kEndCode) break;
    if (code <= 0) continue;
    Element e{};
    e.slot = s;
    e.kind = code_kind(code);
    e.layer = code_layer(code);
    e.group = ctx->c2[s] & 0xFFFF;
    e.color = (ctx->c3[s] >> 8) & 0xFF;
    e.style = ctx->c3[s] & 0xFF;
    if (e.kind == kKindLine) {
      e.x1 = ctx->c4[s], e.y1 = ctx->c5[s], e.x2 = ctx->c6[s], e.y2 = ctx->c7[s];
    } else if (e.kind == kKindArc) {
      e.x1 = ctx->c4[s] + ctx->c4[s + 1] * 2147483648.0;
      e.y1 = ctx->c5[s] + ctx->c5[s + 1] * 2147483648.0;
      e.r = static_cast<std::uint32_t>(ctx->c6[s]);
      e.start = ctx->c6[s + 1] / 1e6;
      e.end = ctx->c7[s + 1] / 1e6;
    } else if (e.kind == kKindAnk || e.kind == kKindKanji) {
      read_text_params(ctx, s, &e.text);
      char buffer[2048];
      xtob_getchar(ctx, s, buffer, sizeof buffer);
      e.chars = buffer;
    }
    out.push_back(e);
  }
  return out;
}

inline std::vector<Element> of_kind(const std::vector<Element>& all, int kind) {
  std::vector<Element> out;
  for (const Element& e : all) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

// A figure whose engine folder is a private folder of the test, so that no
// mapping file of the machine takes part unless a test writes one.
class DxfFigure {
 public:
  DxfFigure() {
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    const std::string folder = dir_.path().string() + "/";
    std::strncpy(fig_->exec_path, folder.c_str(), sizeof fig_->exec_path - 1);
  }
  FigureContext* operator->() const { return fig_.get(); }
  FigureContext* get() const { return fig_.get(); }
  const test_support::TempDir& dir() const { return dir_; }
  void mapping(std::string_view text) const { dir_.write("boudxf.txt", text); }
  // Reads the DXF bytes at start; dxf_read's result.
  int read_text(std::string_view bytes, int start = 0) const {
    return dxf_read(fig_.get(), dir_.write("in.dxf", bytes).c_str(), start);
  }
  int read_file(const std::string& name, int start = 0) const {
    return dxf_read(fig_.get(), (kDxfData + name).c_str(), start);
  }

 private:
  OpenFigure fig_;
  test_support::TempDir dir_;
};

// Reads a fixture after slot 0 (which holds a line, as builders search
// for room from slot 0) with one drawing unit per model unit and origin
// (0, 0).
inline void read_unscaled(DxfFigure& fig, const std::string& file) {
  fig->plot_scale = 1;
  fig->gentenx = fig->genteny = 0;
  fig->c1[0] = kKindLine << 8 | 1;
  ASSERT_EQ(fig.read_file(file, 1), 1);
}

// DXF text of the pairs given: code lines as "%3d", LF line ends.
inline std::string dxf_pairs(const std::vector<std::pair<int, std::string>>& pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) {
    char head[16];
    std::snprintf(head, sizeof head, "%3d\n", code);
    out += head + value + "\n";
  }
  return out;
}

// An ENTITIES section of the pairs, ended by EOF.
inline std::string dxf_entities(const std::vector<std::pair<int, std::string>>& pairs) {
  return dxf_pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + dxf_pairs(pairs) + dxf_pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

// The model point halfway along an arc, counter-clockwise in the DXF sense
// from its start angle to its end angle.
inline std::pair<double, double> arc_middle(const Element& arc) {
  double sweep = std::fmod(arc.end - arc.start + 720.0, 360.0);
  if (sweep == 0) sweep = 360;
  const double mid = (arc.start + sweep / 2) * 3.141592653589793 / 180;
  return {arc.x1 + arc.r * std::cos(mid), arc.y1 - arc.r * std::sin(mid)};
}
