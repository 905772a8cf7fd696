/* A C program on libkobufig.so alone: a figure's round trip through a
   native file, a stroke font, and every wrapper's result on a handle that
   can no longer be locked. Arguments: a scratch folder and the stroke-font
   folder. */

#include <stdio.h>
#include <string.h>

#include "figure2d/include/kobufig.h"

/* Shared by the test functions: a failed check adds one and the run goes on, and main turns the
   total into the exit status. */
static int failures = 0;

/* The do/while (0) wrapper makes the macro a single statement, so it can stand under an if with a
   semicolon after it. The condition is evaluated exactly once, which matters because many checks
   contain calls that change a figure. A failure does not return, so code that needs a valid
   pointer afterwards has to test it itself, as the blocks after riru_lock do. */
#define CHECK(cond)                                                      \
  do {                                                                   \
    if (!(cond)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                        \
    }                                                                    \
  } while (0)

/* Element kinds as riru_search_data takes them; the dead-handle checks pass the 2 for a line as a
   bare number. */
enum { KIND_LINE = 2, KIND_ANK = 5 };

/* Writes a figure, empties it and reads it back through one handle. The checks after the emptying
   show that the old contents are gone, so the line, the text and the scale found at the end must
   come from the file. */
static void round_trip(const char* folder) {
  char path[1024];
  snprintf(path, sizeof path, "%s/round.MPW", folder);

  KobufigHandle figure = riru_open();
  CHECK(figure != NULL);
  /* 50 differs from the 100 that emptying puts back, so the scale can be seen to change at both
     later steps. */
  CHECK(riru_set_val(figure, "print_scale", 0, 50.0) == 1);
  CHECK(riru_get_val(figure, "print_scale", 0) == 50.0);
  CHECK(riru_line_set(figure, 0, 10.0, 20.0, 300.0, 400.0) >= 0);
  CHECK(riru_moji_set(figure, 0, "KOBU", 5.0, 6.0, 0.0, 10.0, 10.0, 0.0, 0.0, 0.0) >= 0);
  CHECK(riru_write(figure, path, 0, 0.0) == 1);

  /* Emptying resets the layer tables and the creator text, and keeps layer
     names, active values and the other settings. */
  char walls[] = "walls";
  /* The last argument 1 stores the name and 0 reads it. Storing gives the length, 5 for walls,
     even with a buffer size of 0. */
  CHECK(riru_layer_name(figure, 3, walls, 0, 1) == 5);
  CHECK(riru_set_active(figure, 7, 8, 9, 2) == 0);
  /* A lock that fails must not be undone, so the unlock stands inside the null test. The entries
     of layer 4 get values that differ from those expected after emptying; otherwise a reset that
     did nothing would pass. */
  KobufigContext* ctx = riru_lock(figure);
  if (ctx != NULL) {
    ctx->disp_layer[4] = 0;
    ctx->lock_layer[4] = 1;
    ctx->layer_exist[4] = 1;
    ctx->paint_layer_color[4] = 3;
    strcpy(ctx->creator_text, "someone");
    riru_unlock(figure);
  }
  /* Success is 0 here, unlike riru_write and riru_read, which give 1. */
  CHECK(riru_new(figure) == 0);
  CHECK(riru_search_data(figure, 0, KIND_LINE, -1, -1, -1, -1) < 0);
  char name[64] = "";
  CHECK(riru_layer_name(figure, 3, name, sizeof name, 0) == 5 && strcmp(name, "walls") == 0);
  CHECK(riru_get_val(figure, "print_scale", 0) == 100.0);
  ctx = riru_lock(figure);
  CHECK(ctx != NULL);
  if (ctx != NULL) {
    /* An emptied store has room for 5000 slots, where a newly opened one has 3000, and its first
       slot holds the end code. */
    CHECK(ctx->max == 5000 && ctx->c1[0] == 0xFFFF && ctx->end_index == 0);
    CHECK(strcmp(ctx->open_name, "untitled") == 0 && strcmp(ctx->open_ext, ".MPW") == 0);
    CHECK(ctx->disp_layer[4] == 1 && ctx->lock_layer[4] == 0 && ctx->layer_exist[4] == 0);
    CHECK(ctx->paint_layer_color[4] == -1 && ctx->creator_text[0] == '\0');
    CHECK(ctx->active_layer == 7 && ctx->active_group == 8 && ctx->active_color == 9 && ctx->active_style == 2);
    riru_unlock(figure);
  }

  CHECK(riru_read(figure, path, 0) == 1);
  CHECK(riru_get_val(figure, "print_scale", 0) == 50.0);
  const int line = riru_search_data(figure, 0, KIND_LINE, -1, -1, -1, -1);
  CHECK(line >= 0);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  CHECK(riru_gmxmn(figure, line, &xmin, &ymin, &xmax, &ymax) == 1);
  const int text = riru_search_data(figure, 0, KIND_ANK, -1, -1, -1, -1);
  CHECK(text >= 0);
  char chars[32] = "";
  /* The result counts the characters, 4 for KOBU, without the terminating zero. */
  CHECK(riru_getchar(figure, text, chars, sizeof chars) == 4);
  CHECK(strcmp(chars, "KOBU") == 0);
  ctx = riru_lock(figure);
  if (ctx != NULL) {
    /* The record's fields as the engine keeps them. */
    CHECK(ctx->print_scale == 50.0 && ctx->plot_scale == 0.001);
    CHECK(ctx->disp_layer[0] == 1 && ctx->pen_color[1] == 0xFF0000u);
    CHECK(strcmp(ctx->ank.face[0], "Arial") == 0);
    riru_unlock(figure);
  }
  CHECK(riru_close(figure) == 1);
}

/* The two-handle wrappers reach both figures. */
static void two_figures(void) {
  KobufigHandle source = riru_open();
  KobufigHandle target = riru_open();
  const int line = riru_line_set(source, 0, 1.0, 2.0, 3.0, 4.0);
  CHECK(line >= 0);
  /* A line fills one slot, so the first and last slot of the range are the same. The source figure
     comes first here, while riru_equ below takes the target first. */
  CHECK(riru_bridge(source, line, line, target, 0) >= 0);
  CHECK(riru_search_data(target, 0, KIND_LINE, -1, -1, -1, -1) >= 0);

  /* 250 is not the opening value of a figure, so finding it in the target proves the copy. */
  CHECK(riru_set_val(source, "print_scale", 0, 250.0) == 1);
  CHECK(riru_equ(target, source) == 1);
  CHECK(riru_get_val(target, "print_scale", 0) == 250.0);
  CHECK(riru_close(source) == 1);
  CHECK(riru_close(target) == 1);
}

/* Follows the locks on a font block: one taken by hand and given back, then one taken by the link,
   which the caller gives back before closing the font. The figure that points into the block is
   closed before the font. */
static void stroke_font(const char* fonts) {
  char folder[1024];
  snprintf(folder, sizeof folder, "%s/ank/", fonts);
  KobufigBlock font = tobfont_open();
  CHECK(font != NULL);
  CHECK(tobfont_load_ank(font, folder) == 0);
  /* The address is kept past the unlock just to compare it with what the link returns; nothing is
     read through it. */
  void* glyphs = tobfont_lock(font);
  CHECK(glyphs != NULL);
  tobfont_unlock(font);

  KobufigHandle figure = riru_open();
  /* LIN is not accepted as a link name, and the refusal takes no lock, so a single unlock after
     the accepted link is enough. */
  CHECK(riru_link_tobfont(figure, font, "LIN") == NULL);
  CHECK(riru_link_tobfont(figure, font, "LinkAnk") == glyphs);
  tobfont_unlock(font); /* the link keeps the block locked */
  CHECK(riru_close(figure) == 1);
  CHECK(tobfont_close(font) == 1);
}

/* Closes one figure, keeps its handle and calls the wrappers with it, while a second figure stays
   open for comparison. The failure value depends on the wrapper: riru_line_set gives -1 because 0
   is a valid slot, and riru_read gives 0 because its success is 1. */
static void dead_handle(void) {
  KobufigHandle h = riru_open();
  KobufigHandle live = riru_open();
  CHECK(riru_close(h) == 1);
  double d = 0;
  int i = 0;
  char buffer[600] = "";

  CHECK(riru_close(h) == 0);
  CHECK(riru_lock(h) == NULL);
  CHECK(riru_test(h, 7) == -1);
  /* riru_test gives back its argument when the handle can be locked, so the live figure shows that
     the -1 above comes from the dead handle. */
  CHECK(riru_test(live, 7) == 7);
  CHECK(riru_layer_name(h, 1, buffer, sizeof buffer, 0) == 0);
  CHECK(riru_layer_group(h, 1, buffer, sizeof buffer, 0) == 0);
  CHECK(riru_link_tobfont(h, NULL, "LINK") == NULL);
  /* 1 means failure here, since riru_new gives 0 for an emptied figure. */
  CHECK(riru_new(h) == 1);

  /* The dead handle is tried in both positions, since the other figure may already be locked when
     it is refused. */
  CHECK(riru_bridge(h, 0, 0, live, 0) == -1);
  CHECK(riru_bridge(live, 0, 0, h, 0) == -1);
  CHECK(riru_equ(h, live) == 0);
  CHECK(riru_equ(live, h) == 0);
  CHECK(riru_test(live, 3) == 3); /* the live figure was unlocked again */
  KobufigContext* ctx = riru_lock(live);
  riru_unlock(live);
  CHECK(ctx != NULL);

  CHECK(riru_cboard_copy(h, 0) == -1);
  CHECK(riru_cboard_paste(h, 0) == -1);
  CHECK(riru_delete_delimit_code(h, 0, 0) == -1);
  CHECK(riru_delete_primitive(h, 0) == -1);
  CHECK(riru_dimconv_read(h, "none.MPW", 0) == 0);
  CHECK(riru_dimconv_write(h, "none.MPW", 0) == 0);
  CHECK(riru_disp_bscale(h, NULL, "Create") == -1);
  CHECK(riru_draw_text_origin(h, NULL, 0, 13) == 0);
  CHECK(riru_en_set(h, 0, 0, 0, 1, 0, 90) == -1);
  CHECK(riru_fn_gcx(h, 5) == 0.0);
  CHECK(riru_fn_gcy(h, 5) == 0.0);
  CHECK(riru_fn_mcl(h, 5) == 0.0);
  CHECK(riru_fn_mcx(h, 5) == 0);
  CHECK(riru_fn_mcxr(h, 5) == 0.0);
  CHECK(riru_fn_mcy(h, 5) == 0);
  CHECK(riru_fn_mcyr(h, 5) == 0.0);
  /* Failure is -1.0 because 0.0 is a result that a command can give on a live figure. */
  CHECK(riru_function(h, "Delete_Pen", 0) == -1.0);
  CHECK(riru_gatrn(h, 0, 0, 0, 1, 1) == -1);
  CHECK(riru_gbig(h, 0, 0, 0, 2, 2) == 0);
  CHECK(riru_gcltrn(h, 0, 0, 0, 1, 1, 0.1, 0.1) == -1);
  CHECK(riru_gdisp(h, NULL, 0, 13, 0) == -1);
  CHECK(riru_gdisp_one(h, NULL, 0, 13) == 0);
  CHECK(riru_gdisp_paint_by_marker(h, NULL, 0, 13) == 0);
  CHECK(riru_gdisp_paint_by_zudat(h, NULL, 0, 13) == 0);
  CHECK(riru_gdxdy(h, 0, 1, 1) == 0);
  CHECK(riru_get_aki(h, "group", 1) == -1);
  CHECK(riru_get_array(h, "disp_layer", &d, 0, 0) == 0);
  CHECK(riru_get_font(h, 0, buffer) == 0);
  CHECK(riru_get_last_file_name(h, buffer) == 0);
  CHECK(riru_get_string(h, "kanji", 0, buffer) == 0);
  CHECK(riru_get_text_4point(h, 0, &d, &d, &d, &d, &d, &d, &d, &d) == -1);
  CHECK(riru_get_text_font(h, 0, buffer) == 0);
  CHECK(riru_get_val(h, "print_scale", 0) == 0.0);
  CHECK(riru_getchar(h, 0, buffer, sizeof buffer) == -1);
  CHECK(riru_gmxmn(h, 0, &d, &d, &d, &d) == 0);
  CHECK(riru_gntrn(h, 0, 0, 0) == 0);
  CHECK(riru_gpack(h, 0, 0, 0) == -1);
  CHECK(riru_gpint(h, 0, 1, 1, 0, 0, 1, 1) == 0);
  CHECK(riru_gptrn(h, 0, 0, 0, 1, 1) == -1);
  CHECK(riru_grota(h, 0, 0, 0, 90) == 0);
  CHECK(riru_gsearch(h, 0, 0, 0, 1, 1, &i, &i, &d) == -1);
  CHECK(riru_gsegm(h, 0, 1) == -1);
  CHECK(riru_init_array(h, "disp_layer", 1, 0, 0) == 0);
  CHECK(riru_inside_group(h, 0, 0, 1, 0) == -1);
  CHECK(riru_kiritori_by_circle(h, 0, 0, 0, 0, 1, 0) == 0);
  CHECK(riru_kiritori_by_rect(h, 0, 0, 0, 0, 1, 1, 0) == 0);
  CHECK(riru_line_set(h, 0, 0, 0, 1, 1) == -1);
  CHECK(riru_make_layer_exist(h, 0) == 0);
  CHECK(riru_make_window_d(h, 0, 0, 0, 1, 1, 0, 0, 1, 1) == 0);
  CHECK(riru_moji_change(h, 0, "A", 0) == -1);
  CHECK(riru_moji_set(h, 0, "A", 0, 0, 0, 1, 1, 0, 0, 0) == -1);
  CHECK(riru_move_primitive(h, 0, 1) == -1);
  CHECK(riru_paint_all_layer(h, NULL, 0, 13) == 0);
  CHECK(riru_paint_group(h, NULL, 0, 13, 1) == -1);
  CHECK(riru_paint_layer(h, NULL, 0, 13, 0, 255, 1) == 0);
  CHECK(riru_read(h, "none.MPW", 0) == 0);
  CHECK(riru_read_layer_file(h, "none.LAY", 0) == 0);
  CHECK(riru_search_array(h, "disp_layer", 1, 0, 0) == -1);
  CHECK(riru_search_cross(h, 0, 0, 0, 1, &d, &d, &d, &i, &i) == 0);
  CHECK(riru_search_data(h, 0, 2, -1, -1, -1, -1) == -1);
  CHECK(riru_search_keyword(h, 0, "A") == -1);
  CHECK(riru_search_point(h, 0, 0, 0, 1, 1, &i, &i, &d, &d, &d) == -1);
  CHECK(riru_set_active(h, 1, 1, 1, 1) == -1);
  CHECK(riru_set_array(h, "disp_layer", &d, 0, 0) == 0);
  CHECK(riru_set_execpath(h, "/tmp") == -1);
  CHECK(riru_set_layer(h, 0, 0, 1) == 0);
  CHECK(riru_set_open_file(h, "", "", "", "a", ".MPW") == 0);
  CHECK(riru_set_string(h, "kanji", 0, "A") == 0);
  CHECK(riru_set_text_font(h, 0, "A") == 0);
  CHECK(riru_set_val(h, "print_scale", 0, 1) == 0);
  CHECK(riru_sort_polyline(h, 0, 1, 1, &i, &i) == -1);
  CHECK(riru_write(h, "none.MPW", 0, 0) == 0);
  CHECK(riru_write_layer_file(h, "none.LAY") == 0);
  CHECK(riru_yoyaku(h, 0, 1) == -1);
  CHECK(riru_close(live) == 1);
}

/* Wrappers that give a constant of their own on success. */
static void constant_results(void) {
  KobufigHandle h = riru_open();
  double d = 0;
  /* riru_get_last_file_name is told no size, so the caller has to provide room for the whole name. */
  char buffer[600] = "";
  /* The figure has no elements yet, so the 1 from these calls says that the wrapper could lock the
     figure and ran, not that an element was changed. */
  CHECK(riru_gbig(h, 0, 0, 0, 2, 2) == 1);
  CHECK(riru_gdxdy(h, 0, 1, 1) == 1);
  CHECK(riru_gpint(h, 0, 1, 1, 0, 0, 1, 1) == 1);
  CHECK(riru_grota(h, 0, 0, 0, 90) == 1);
  CHECK(riru_make_layer_exist(h, 0) == 1);
  /* d has room for one double, so the call may write just one entry. A new figure displays its
     layers, hence 1.0. */
  CHECK(riru_get_array(h, "disp_layer", &d, 0, 0) == 1 && d == 1.0);
  CHECK(riru_get_last_file_name(h, buffer) == 1);
  /* The handle form passes no pointer on: the file name stays. */
  char before[600] = "";
  strcpy(before, buffer);
  CHECK(riru_function(h, "SetFileName", 0) == 0.0);
  CHECK(riru_get_last_file_name(h, buffer) == 1 && strcmp(buffer, before) == 0);
  CHECK(riru_set_active(h, 2, 3, 4, 5) == 0);
  CHECK(riru_set_execpath(h, "/tmp") == 0);
  /* Slot 0 holds no text, which gives 0, whereas a handle that cannot be locked gives -1. */
  CHECK(riru_get_text_4point(h, 0, &d, &d, &d, &d, &d, &d, &d, &d) == 0);
  CHECK(riru_close(h) == 1);
}

/* Exit status 2 stands for a wrong number of arguments, 1 for failed checks and 0 for a full pass. */
int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s scratch-folder font-folder\n", argv[0]);
    return 2;
  }
  round_trip(argv[1]);
  two_figures();
  stroke_font(argv[2]);
  dead_handle();
  constant_results();
  if (failures != 0) fprintf(stderr, "%d checks failed\n", failures);
  /* The count itself is not returned, because a system that keeps eight bits of the status would
     show 256 failures as 0. */
  return failures == 0 ? 0 : 1;
}
