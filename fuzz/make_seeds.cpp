// Writes what our own writers make into the seed corpora:
//   fuzz_make_seeds <fuzz folder>
// Run again when a writer changes; the files are kept in the corpora.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/ini/inirw.h"
#include "common/scramble/peg_scramble.h"
#include "figure2d/core/element_builders.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/io/dim/dim_text.h"
#include "figure2d/io/dim/dim_write.h"
#include "figure2d/io/dxf/dxf_writer.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/io/layer_file.h"
#include "figure2d/text/text_layout.h"
#include "kobu3d/o3dx.h"
#include "kobu3d/offscreen_dc.h"

namespace {

// Set once by main before the first writer runs; each seed path is built from it.
std::string g_root;

// Makes the target's corpus folder if need be, as the writers open the returned path directly; the
// file itself is left to the caller.
std::string seed(const std::string& target, const std::string& name) {
  std::filesystem::create_directories(g_root + "/corpus/" + target);
  return g_root + "/corpus/" + target + "/" + name;
}

std::vector<char> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The elements, the font face, the layer name and the layer colour are all set before the first
// write, so that each format is written from the same filled figure. The dimension and its two
// elements come after those writes and so appear only in the ".DIM" seed.
void figure_files(const std::string& scratch) {
  OpenedFigure figure;
  FigureContext* ctx = figure.get();
  xtob_line_set(ctx, 0, 0, 0, 100, 50);
  xtob_en_set(ctx, 0, 50, 50, 20, 30, 120);
  xtob_moji_set(ctx, 0, "KOBU", 10, 10, 0, 5, 5, 0, 0, 0);
  std::strcpy(ctx->ank.face[3], "post.ank");
  char walls[] = "walls";
  riru_layer_name(figure.handle(), 3, walls, 0, 1);
  ctx->paint_layer_color[4] = 0x00804020;
  xtob_write(ctx, seed("mpw", "written.MPW").c_str(), 0, 0.0);
  xtob_write(ctx, seed("mpp", "written.MPP").c_str(), 0, 0.1);
  dxf_write(ctx, seed("dxf", "written.dxf").c_str(), 0);
  write_layer_file(ctx, "", (g_root + "/corpus/layer_file/").c_str(), "written");
  // A dimension beside the figure: its ".DIM" file is the seed.
  const int line = xtob_line_set(ctx, 0, 0, 200, 100, 200);
  // The values returned for the line and this text are what xtob_set_dimstring is given to tie the
  // dimension to them, so both elements must be made first.
  const int text = xtob_moji_set(ctx, 0, "100", 50, 210, 0, 5, 5, 0, 0, 0);
  xtob_set_dimstring(ctx, nullptr, 0, 0, line, text, 5, 2, 1, 0, 1, -1);
  // The writer is given an ".MPW" path, yet the file picked up is dims.DIM of the same base name.
  // It is made in the scratch folder and then copied, and the copy overwrites so that a second run
  // replaces the seed.
  const std::string base = scratch + "/dims.MPW";
  xtob_dimconv_write(ctx, base.c_str(), 0);
  std::filesystem::copy_file(scratch + "/dims.DIM", seed("dim", "written.DIM"),
                             std::filesystem::copy_options::overwrite_existing);
}

void om3_file() {
  O3duDC dc = Kobu3dOpenOffscreenDC(16, 16);
  // Without an offscreen device context no om3 seed is written, and main goes on with the other
  // seeds.
  if (dc == nullptr) return;
  O3dxCreate();
  const long model = O3dxOpen(dc);
  // Four x, y pairs, counter-clockwise from (-1, -1), give a square of side 2. Extruded from z = 0
  // to z = 2 it makes a cube with edges of 2.
  const double square[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
  const double bottom[3] = {0, 0, 0}, top[3] = {0, 0, 2};
  O3dxAddExtruded(model, square, 4, bottom, top);
  O3dxWrite(model, seed("om3", "written.om3").c_str());
  // The model was opened on dc, so the library is shut down before the context is closed.
  O3dxDelete();
  Kobu3dCloseOffscreenDC(dc);
}

void ini_and_scramble() {
  const std::string ini_path = seed("ini", "written.ini");
  {
    Cinirw ini;
    // Write takes no path: this call is the only one that tells the object which file it works on,
    // so it comes first even when the file does not exist yet.
    ini.Read(ini_path.c_str());
    ini.SetString("name", "Main view", "Main");
    ini.SetDouble("scale", 2.5, "Main");
    ini.SetRect("rect", IniRect{10, 20, 300, 400}, "Window");
    ini.Write();
  }
  std::vector<char> text = bytes_of(g_root + "/../tests/data/scramble/model.fig");
  // The length is taken before the buffer grows, so peg_scramble sees the text's true length and,
  // apart from it, a capacity 32 bytes larger. Only the length it returns is written, not the
  // whole buffer.
  const int length = static_cast<int>(text.size());
  text.resize(text.size() + 32);
  const int scrambled = peg_scramble(text.data(), length, static_cast<int>(text.size()));
  std::ofstream(seed("scramble", "written.peg"), std::ios::binary).write(text.data(), scrambled);
}

// Models whose texts the reader's fixed sizes and the field trims meet,
// each file of a model_open input after a form feed.
void model_open_texts() {
  // Each overlong field is filled with its own letter (N, n, f, p or s), so a text that was cut or
  // landed in the wrong field can be told by its letter.
  std::ofstream(seed("model_open", "long_texts.fig"), std::ios::binary)
      << "trunk,name=t\r\nbox,0\r\nbox,name=arm\r\n"
      << "atr\tnote\t" << std::string(3000, 'N') << "\t\t[a]\t" << std::string(2500, 'n') << "\tv\t\t[a]\tf\t1\t="
      << std::string(2450, 'f') << "\t[a]\r\n"
      << "pose3\t0\t1.5\t1\t" << std::string(600, 'p') << "\tarm\t1\t2\t3\t4\t5\t6\t[p]\r\n"
      << "stage3\t2\t1\t" << std::string(600, 's') << "\t0\t0\t9\t0\t0\t0\t[p]\r\n";
  // The attribute row holds padded texts both in quotes and bare, so that trimming can be seen to
  // treat them alike or not. In the comma lines the first word is column 1, so 29 commas put the
  // next text in column 30.
  std::ofstream(seed("model_open", "blank_ended_texts.fig"), std::ios::binary)
      << "trunk,name=t\r\nbox,0\r\nbox,name=arm\r\n"
      << "atr\tpad\t\"  pad  \"\t\t[a]\t n9 \t  pad  \t\t[a]\r\n"
      << "stage3\t2\t1\t\"  up  \"\t0\t0\t9\t0\t0\t0\t[p]\r\n"
      << "refer" << std::string(29, ',') << "cab,,R;;\"r1.fig \";|#layer;\"  pad  \";|#type;\" t \"|\r\n"
      << "trunk" << std::string(29, ',') << "\" n9 \";\r\nbox" << std::string(29, ',') << "\"\tpad \";,\" n9 \"\r\n"
      << "pushref\t\" n9 \";\r\n";
  // As a file manager copies a path, and as an earlier program stored it.
  std::ofstream(seed("model_open", "stored_quoted_values.fig"), std::ios::binary)
      << "trunk,name=t\r\nbox,0\r\n"
      << "atr\tunc\t\"\\\\srv\\share\\a.fig\"\t\t[a]\tdata\t\"C:\\\\data\"\t\t[a]\r\n"
      << "atr\ttable\t\"C:\\new\\table\"\t\t[a]\ttab\t\"a\\tb\"\t\t[a]\r\n"
      << "atr\tbare\tC:\\dir\\x.fig\t\t[a]\tcomma\t\"q,1\"\t\t[a]\r\n";
  // A reference beyond the path buffers: 1,100 steps of ".\" to a part
  // that exists, and 50 folders of 44 letters to one that does not.
  std::string steps;
  // 1,100 steps of two characters make 2,200 characters before the file name, though the path
  // still names the same folder.
  for (int i = 0; i < 1100; ++i) steps += ".\\";
  std::string folders;
  // Each folder adds 44 letters and a backslash, 2,250 characters in all. The letter runs from a
  // to z and starts again, so the last folder, i = 49, is made of x.
  for (int i = 0; i < 50; ++i) folders += std::string(44, static_cast<char>('a' + i % 26)) + "\\";
  std::ofstream(seed("model_open", "long_reference_paths.fig"), std::ios::binary)
      << "trunk,name=t\r\nbox,0\r\n"
      << "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,near,,R;;" << steps << "r1.fig\r\n"
      << "refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,far,,R;;" << folders << "r2.fig\r\n"
      << "\f"
      << "trunk,name=part\r\nbox,0\r\natr\tw\t1\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s fuzz-folder\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  const std::string scratch = std::filesystem::temp_directory_path() / "kobu-seeds";
  std::filesystem::create_directories(scratch);
  figure_files(scratch);
  om3_file();
  ini_and_scramble();
  model_open_texts();
  // Comes after figure_files has copied its ".DIM" file out of this folder.
  std::filesystem::remove_all(scratch);
  return 0;
}
