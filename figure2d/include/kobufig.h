/*
 * Declares the engine's C interface in two layers: riru_ functions take a handle and lock it
 * themselves, while xtob_ functions work on a record the caller has already locked. A typical run
 * opens a figure, makes riru_ calls or brackets several xtob_ calls between riru_lock and
 * riru_unlock, and ends with riru_close. Elements are addressed by slot number, which indexes the
 * parallel columns c1 to c7 of the record. The string, file-header and plane geometry functions
 * stand apart and need no figure. Failure values differ between groups, so a result must be read
 * against the group comment above its declaration.
 */
#ifndef KOBUFIG_H
#define KOBUFIG_H
/* The 2D figure engine's C interface (libkobufig.so).

   A figure lives in a movable memory block; callers hold its handle
   (KobufigHandle). riru_lock gives the figure's record (KobufigContext)
   until riru_unlock; the block may move while it is unlocked. Every riru_
   function other than the life-cycle and lock functions locks the handle,
   calls the xtob_ operation of the same name on the record and unlocks it;
   when the handle cannot be locked it returns the fixed value its group
   below names.
   Strings are Shift-JIS bytes. Results of the xtob_new_ string functions
   are freed by the caller with free(). */

#include <stdint.h>

#if defined(__GNUC__)
/* Default visibility keeps these functions exported even when the library is built with hidden
   symbols. Other compilers get an empty macro. */
#define KOBUFIG_EXPORT __attribute__((visibility("default")))
#else
#define KOBUFIG_EXPORT
#endif

#ifndef KOBUFIG_ENGINE_TYPES
/* A figure's handle, a movable block (stroke fonts), a device context. */
typedef struct KobufigFigure_* KobufigHandle;
/* A different incomplete type from the figure handle, so passing one where the other is due draws
   a compiler diagnostic instead of failing at run time. */
typedef struct KobufigBlock_* KobufigBlock;
/* Names the struct itself, not a pointer to it, so parameters spell out the star, unlike the two
   handle types above. */
typedef struct KobufigDc_ KobufigDc;
/* A build that defines KOBUFIG_ENGINE_TYPES must supply this name and the three above before
   including the header. */
typedef struct kobufig_context KobufigContext;
#endif

/* These are array dimensions inside the record. Changing one shifts the fields after it, so the
   library and its callers must be compiled with the same values. */
enum { KOBUFIG_PEN_ROWS = 48, KOBUFIG_PEN_STYLES = 9, KOBUFIG_LAYERS = 256, KOBUFIG_COLORS = 16 };

/* Output buffers without a size argument, and the most each function
   writes there, terminator included, whatever the figure holds:
   - face names (riru_/xtob_get_font, _get_text_font, _get_string):
     KOBUFIG_FACE_BYTES;
   - riru_/xtob_get_last_file_name: KOBUFIG_PATH_BYTES;
   - the creator text of xfc_read_mem: KOBUFIG_CREATOR_BYTES (its 80-byte
     header field and a terminator). */
enum { KOBUFIG_FACE_BYTES = 32, KOBUFIG_PATH_BYTES = 512, KOBUFIG_CREATOR_BYTES = 81 };

/* Parallel arrays indexed by colour number 0..15: entry i of each array belongs to the same
   colour. */
struct kobufig_font_slots {
  void* link[KOBUFIG_COLORS];
  int kind[KOBUFIG_COLORS];
  int res[KOBUFIG_COLORS];
  int back[KOBUFIG_COLORS];
  char face[KOBUFIG_COLORS][32];
};

/* The record keeps one such set in saved_active beside its live active_ fields. */
struct kobufig_active_set {
  int layer, group, color, style;
};

/* The record of a locked figure. Callers read and set the named fields
   (the columns c1..c7 and end_index; disp_layer, the pen colours and
   widths, plot_scale, gentenx, genteny, print_scale; the model window
   dw*, the device viewport dv*, disp_bscale, disp_pen_width, back_color,
   print_device, the font slots' faces, text_res and ank_res); the blocks
   named reserved are the engine's own. Colours are 0x00BBGGRR. */
struct kobufig_context {
  /* The first field, at offset 0, so it can be read without relying on the layout of the rest. */
  uint32_t signature;
  /* Indexed by row, then style: 48 * 9 = 432 pointers, or 3456 bytes where a pointer takes 8. With
     such pointers, 4 bytes of padding normally precede the table. */
  void* pens[KOBUFIG_PEN_ROWS][KOBUFIG_PEN_STYLES];
  int real_draw;
  uint32_t lock_layer_color;
  int kind_pass[256];
  int delete_pen_sw;
  void* linked_font;
  /* Red sits in the low byte: pure red is 0x000000FF and pure blue 0x00FF0000, the reverse of the
     usual web order. */
  uint32_t back_color;
  int dot_count, stroke_count;
  int draw_limit;
  int draw_kanji_mode, draw_ank_mode;
  int print_device;
  double device_dpi;
  double last_end_point[2];
  /* One row of 16 doubles for each pen style, so the first index must stay in 0..8. */
  double line_style_data[KOBUFIG_PEN_STYLES][16];
  double dash_offset;
  int dash_index;
  int current_style;
  int clipboard_format;
  int active_layer, active_group, active_color, active_style;
  struct kobufig_active_set saved_active;
  /* Room for ten pointers, so an index taken from layer_stack_depth must stay in 0..9. */
  int* layer_stack[10];
  int layer_stack_depth;
  double mpp_unit;
  int end_index;
  int disp_pen_width;
  int draw_first_slot;
  int disp_mode;
  int disp_line_color, disp_layer_number, disp_text_color, disp_paint_color;
  double disp_bscale, saved_bscale;
  double disp_offset[2];
  /* Given as xmin, ymin, xmax, ymax, the same order as the model window dwxmin to dwymax further
     down. */
  double dvxmin, dvymin, dvxmax, dvymax;
  double device_width, device_height;
  double window_width, window_height;
  uint32_t default_color[KOBUFIG_COLORS];
  int default_width[KOBUFIG_COLORS];
  uint32_t print_pen_color[KOBUFIG_COLORS];
  /* Shares its index with pen_width below: entry i of both describes the pen of colour i. The
     printing and default colours are held in separate arrays, so setting this one leaves them as
     they are. */
  uint32_t pen_color[KOBUFIG_COLORS];
  int pen_width[KOBUFIG_COLORS];
  /* Kanji and ank text have separate slot sets, so the same colour number can carry a different
     face in each. */
  struct kobufig_font_slots kanji;
  struct kobufig_font_slots ank;
  int pen_style_table[KOBUFIG_PEN_STYLES];
  /* This and the following layer arrays are indexed by layer number 0..255. C checks no bounds, so
     a number from outside must be range-checked before it is used here. */
  int layer_exist[KOBUFIG_LAYERS];
  int paint_layer_color[KOBUFIG_LAYERS];
  /* The one per-layer array that callers are told they may read and set directly. */
  int disp_layer[KOBUFIG_LAYERS];
  int lock_layer[KOBUFIG_LAYERS];
  int fill_circle_layer[KOBUFIG_LAYERS];
  /* Holds pointers, so the record does not say how many bytes an entry has room for. Go through
     riru_layer_name, which takes a size, rather than write through these. */
  char* layer_names[KOBUFIG_LAYERS];
  int layer_color[KOBUFIG_LAYERS];
  int layer_style[KOBUFIG_LAYERS];
  char* layer_group_names[KOBUFIG_LAYERS];
  int search_start;
  int by_ura_layer, by_lock_layer, by_command, by_layer, by_group, by_color, by_style;
  int select_all;
  /* Reserved, but part of the layout: dropping it or changing its type would move the fields that
     follow. */
  void* reserved_resolved_place;
  int reserved_resolved[3];
  /* Slots run from 0 to mat inclusive, so loops over the store use <= mat. An element on two slots
     also needs slot + 1 <= mat before its second half is read. */
  int max, mau, mat;
  /* Valid indexes are 0..512. */
  double mem[513];
  double version, plot_scale, gentenx, genteny;
  double kept_groups[3][10];
  double frame_values[6];
  double dwxmin, dwymin, dwxmax, dwymax;
  double print_scale;
  double print_values[2];
  /* Nine rows of four doubles, so the first index is 0..8. */
  double window_memories[9][4];
  /* Larger than the 81 bytes that xfc_read_mem writes, so a buffer of KOBUFIG_CREATOR_BYTES cannot
     take a full copy of this field. */
  char creator_text[256];
  /* Parallel columns, one entry per slot. A line keeps its two ends in c4 to c7 of one slot. An
     arc splits its centre between slot and slot + 1, where the high part counts units of 2^31:
     3000000000 is high 1 and low 852516352. Its radius is c6 read as unsigned, and c6 and c7 of
     the second slot hold the angles in millionths of a degree, so 90 degrees is 90000000. */
  int32_t *c1, *c2, *c3, *c4, *c5, *c6, *c7;
  /* Holds 511 bytes of text and a terminator. Shift-JIS characters may take two bytes, so count
     bytes and not characters when checking a length. */
  char exec_path[512];
  /* This and the four fields below match the five strings of xtob_set_open_file in order. Their
     sizes differ: a name has room for 127 bytes, a folder for 511. */
  char open_path[512];
  char open_drive[256];
  char open_dir[512];
  char open_name[128];
  /* The record goes on past this declaration, so sizeof gives less than its real size. Never
     allocate one or copy it by value; use the pointer that riru_lock gives. */
  char open_ext[128];
  /* Further settings and the engine's work values follow. */
};

#ifdef __cplusplus
extern "C" {
#endif

/* Life cycle and locks. riru_open gives null when no figure can be made;
   riru_close gives 1, or 0 for a null, dead or foreign handle. riru_test
   gives value, or -1 for a handle that cannot be locked. riru_layer_name
   and riru_layer_group copy the name of a layer 0..255 into buffer (size
   bytes) when direction is 0 and set it from buffer otherwise; they give
   the length of buffer's string, 0 for another layer or a dead handle.
   riru_link_tobfont links a stroke font to the figure when name begins
   with "LINK" (any case) and gives the font's block, which stays locked.
   riru_new empties the figure (0), or gives 1 for a dead handle. */
KOBUFIG_EXPORT KobufigHandle riru_open(void);
/* Record pointers taken from the handle must not be used after this call. */
KOBUFIG_EXPORT int riru_close(KobufigHandle handle);
/* The pointer serves only up to the matching unlock. Take a new one after each lock, as the block
   may be elsewhere by then. */
KOBUFIG_EXPORT KobufigContext* riru_lock(KobufigHandle handle);
/* Keep slot numbers, not addresses inside the record, across an unlock. */
KOBUFIG_EXPORT void riru_unlock(KobufigHandle handle);
/* Pass a value other than -1, or the two outcomes look alike: with 7, a live handle gives 7 and a
   dead one -1. */
KOBUFIG_EXPORT int riru_test(KobufigHandle handle, int value);
/* With a nonzero direction the buffer is input. A result of 0 is ambiguous, since an empty name
   also has length 0. */
KOBUFIG_EXPORT int riru_layer_name(KobufigHandle handle, int layer, char* buffer, int size, int direction);
/* Follows the same rules as riru_layer_name, for the layer's group text. */
KOBUFIG_EXPORT int riru_layer_group(KobufigHandle handle, int layer, char* buffer, int size, int direction);
/* The block stays locked because the address of a movable block holds only while it is locked.
   Unlocking it while the figure is still linked could leave the figure with a stale address. */
KOBUFIG_EXPORT void* riru_link_tobfont(KobufigHandle handle, KobufigBlock font, const char* name);
/* Success is 0 here but 1 in riru_close, so the two results cannot share one check. */
KOBUFIG_EXPORT int riru_new(KobufigHandle handle);

/* Two figures: riru_bridge copies slots first..last of source into target
   (-1 on a failed lock); riru_equ copies the settings of second into first
   (0 on a failed lock). */
KOBUFIG_EXPORT int riru_bridge(KobufigHandle source, int first, int last, KobufigHandle target, int target_slot);
/* The destination comes first, the reverse of riru_bridge, where the source leads. Swapping the
   handles compiles and overwrites the wrong figure's settings. */
KOBUFIG_EXPORT int riru_equ(KobufigHandle first, KobufigHandle second);

/* The wrappers, by their result when the handle cannot be locked.
   riru_gbig, riru_gdxdy, riru_gpint, riru_grota, riru_make_layer_exist,
   riru_get_array and riru_get_last_file_name give 1 after the call, and
   riru_set_active, riru_set_execpath and riru_get_text_4point 0, whatever
   the operation gave; the others give the operation's result. */

/* -1 on a failed lock. */
KOBUFIG_EXPORT int riru_cboard_copy(KobufigHandle handle, int start);
/* The operation's own result is passed through, so -1 proves a failed lock only if the operation
   itself cannot give -1. Call riru_test where the difference matters. */
KOBUFIG_EXPORT int riru_cboard_paste(KobufigHandle handle, int start);
KOBUFIG_EXPORT int riru_delete_delimit_code(KobufigHandle handle, int start, int last);
KOBUFIG_EXPORT int riru_delete_primitive(KobufigHandle handle, int slot);
KOBUFIG_EXPORT int riru_disp_bscale(KobufigHandle handle, KobufigDc* dc, const char* word);
/* Angles are in degrees. The stored form of an arc spans slot and slot + 1, so leave room for
   both. */
KOBUFIG_EXPORT int riru_en_set(KobufigHandle handle, int slot, double cx, double cy, double r, double start,
                               double end);
KOBUFIG_EXPORT int riru_gatrn(KobufigHandle handle, int start, double x1, double y1, double x2, double y2);
/* The tolerances come in the same order as in element_crosses_segment: the segment's first, then
   the element's. */
KOBUFIG_EXPORT int riru_gcltrn(KobufigHandle handle, int start, double x1, double y1, double x2, double y2,
                               double seg_tol, double elem_tol);
KOBUFIG_EXPORT int riru_gdisp(KobufigHandle handle, KobufigDc* dc, int start, int rop, int paint);
KOBUFIG_EXPORT int riru_get_aki(KobufigHandle handle, const char* name, int hint);
/* A result of 0 says only that the operation was called. Use xtob_get_text_4point when its own
   result matters. */
KOBUFIG_EXPORT int riru_get_text_4point(KobufigHandle handle, int index, double* x0, double* y0, double* x1, double* y1,
                                        double* x2, double* y2, double* x3, double* y3);
KOBUFIG_EXPORT int riru_getchar(KobufigHandle handle, int slot, char* buffer, int size);
KOBUFIG_EXPORT int riru_gpack(KobufigHandle handle, int start, int last, int tracked);
KOBUFIG_EXPORT int riru_gptrn(KobufigHandle handle, int start, double x1, double y1, double x2, double y2);
/* The arrays are parallel, entry i of each describing one hit, and each needs room for max
   entries. */
KOBUFIG_EXPORT int riru_gsearch(KobufigHandle handle, int start, double x, double y, double tolerance, int max,
                                int* kinds, int* slots, double* distances);
KOBUFIG_EXPORT int riru_gsegm(KobufigHandle handle, int start, int group);
/* The point comes first and start last, unlike most searches here. Group and start are both int,
   so swapping them compiles without a word. */
KOBUFIG_EXPORT int riru_inside_group(KobufigHandle handle, double px, double py, int group, int start);
/* A stored line fits in one slot, unlike an arc. Its ends are held as 32-bit integers, so
   fractions of a coordinate do not survive storing. */
KOBUFIG_EXPORT int riru_line_set(KobufigHandle handle, int slot, double x1, double y1, double x2, double y2);
KOBUFIG_EXPORT int riru_moji_change(KobufigHandle handle, int index, const char* text, int mode);
/* The flags travel as a double here, while xtob_set_text takes them as an int. */
KOBUFIG_EXPORT int riru_moji_set(KobufigHandle handle, int start, const char* text, double x, double y, double flags,
                                 double w, double h, double s, double angle, double slant);
KOBUFIG_EXPORT int riru_move_primitive(KobufigHandle handle, int slot, int target);
KOBUFIG_EXPORT int riru_paint_group(KobufigHandle handle, KobufigDc* dc, int start, int rop, int group);
KOBUFIG_EXPORT int riru_search_array(KobufigHandle handle, const char* name, double value, int first, int last);
KOBUFIG_EXPORT int riru_search_data(KobufigHandle handle, int start, int kind, int layer, int group, int color,
                                    int style);
/* The keyword must be in Shift-JIS like the stored strings. The same text in UTF-8 has different
   bytes for kanji and would not match. */
KOBUFIG_EXPORT int riru_search_keyword(KobufigHandle handle, int start, const char* keyword);
/* Adds a position for each hit, so five parallel arrays need room for max entries. */
KOBUFIG_EXPORT int riru_search_point(KobufigHandle handle, int start, double x, double y, double tolerance, int max,
                                     int* kinds, int* slots, double* distances, double* xs, double* ys);
/* A result of 0 does not show that the values were accepted; only -1 carries news, that the handle
   could not be locked. */
KOBUFIG_EXPORT int riru_set_active(KobufigHandle handle, int layer, int group, int color, int style);
KOBUFIG_EXPORT int riru_set_execpath(KobufigHandle handle, const char* folder);
KOBUFIG_EXPORT int riru_sort_polyline(KobufigHandle handle, int start, int layer, int group, int* first, int* next);
KOBUFIG_EXPORT int riru_yoyaku(KobufigHandle handle, int start, int count);

/* 0 on a failed lock. */
KOBUFIG_EXPORT int riru_dimconv_read(KobufigHandle handle, const char* path, int start);
KOBUFIG_EXPORT int riru_dimconv_write(KobufigHandle handle, const char* path, int start);
KOBUFIG_EXPORT int riru_draw_text_origin(KobufigHandle handle, KobufigDc* dc, int start, int rop);
/* A 0 can also be a valid coordinate, so it does not prove that the lock failed. */
KOBUFIG_EXPORT int riru_fn_mcx(KobufigHandle handle, double x);
KOBUFIG_EXPORT int riru_fn_mcy(KobufigHandle handle, double y);
/* Here 1 means the operation was called and 0 that it was not, so neither tells how many elements
   changed. */
KOBUFIG_EXPORT int riru_gbig(KobufigHandle handle, int start, double cx, double cy, double sx, double sy);
KOBUFIG_EXPORT int riru_gdisp_one(KobufigHandle handle, KobufigDc* dc, int slot, int rop);
KOBUFIG_EXPORT int riru_gdisp_paint_by_marker(KobufigHandle handle, KobufigDc* dc, int start, int rop);
KOBUFIG_EXPORT int riru_gdisp_paint_by_zudat(KobufigHandle handle, KobufigDc* dc, int start, int rop);
KOBUFIG_EXPORT int riru_gdxdy(KobufigHandle handle, int start, double dx, double dy);
/* Gives 1 even when the operation reports a problem, so set out to known values first if the name
   may be unknown. */
KOBUFIG_EXPORT int riru_get_array(KobufigHandle handle, const char* name, double* out, int first, int last);
/* There is no size argument: a buffer shorter than KOBUFIG_FACE_BYTES can be overrun by a long
   face name. */
KOBUFIG_EXPORT int riru_get_font(KobufigHandle handle, int index, char* buffer);
/* Needs the larger KOBUFIG_PATH_BYTES buffer; one sized for a face name is too short for a path. */
KOBUFIG_EXPORT int riru_get_last_file_name(KobufigHandle handle, char* buffer);
KOBUFIG_EXPORT int riru_get_string(KobufigHandle handle, const char* kind, int slot, char* buffer);
KOBUFIG_EXPORT int riru_get_text_font(KobufigHandle handle, int slot, char* buffer);
/* On a failed lock the operation does not run and the four outputs keep their old values, so check
   the result before using them. */
KOBUFIG_EXPORT int riru_gmxmn(KobufigHandle handle, int start, double* xmin, double* ymin, double* xmax, double* ymax);
KOBUFIG_EXPORT int riru_gntrn(KobufigHandle handle, int first, int last, int dest);
KOBUFIG_EXPORT int riru_gpint(KobufigHandle handle, int start, double dx, double dy, double x1, double y1, double x2,
                              double y2);
KOBUFIG_EXPORT int riru_grota(KobufigHandle handle, int start, double cx, double cy, double angle);
KOBUFIG_EXPORT int riru_init_array(KobufigHandle handle, const char* name, double value, int first, int last);
KOBUFIG_EXPORT int riru_kiritori_by_circle(KobufigHandle handle, int start, int mode, double cx, double cy, double r,
                                           int frame);
KOBUFIG_EXPORT int riru_kiritori_by_rect(KobufigHandle handle, int start, int mode, double xmin, double ymin,
                                         double xmax, double ymax, int frame);
KOBUFIG_EXPORT int riru_make_layer_exist(KobufigHandle handle, int start);
/* The model rectangle comes first, then the device rectangle. All eight are doubles, so a mix-up
   compiles. */
KOBUFIG_EXPORT int riru_make_window_d(KobufigHandle handle, int mode, double mx1, double my1, double mx2, double my2,
                                      double dx1, double dy1, double dx2, double dy2);
KOBUFIG_EXPORT int riru_paint_all_layer(KobufigHandle handle, KobufigDc* dc, int start, int rop);
KOBUFIG_EXPORT int riru_paint_layer(KobufigHandle handle, KobufigDc* dc, int start, int rop, int first, int last,
                                    int colour);
KOBUFIG_EXPORT int riru_read(KobufigHandle handle, const char* path, int start);
KOBUFIG_EXPORT int riru_read_layer_file(KobufigHandle handle, const char* path, int clear);
KOBUFIG_EXPORT int riru_search_cross(KobufigHandle handle, int start, double x, double y, double tolerance,
                                     double* cross_x, double* cross_y, double* distance, int* first, int* second);
/* The input is const and is not changed, in contrast to the out array of riru_get_array. */
KOBUFIG_EXPORT int riru_set_array(KobufigHandle handle, const char* name, const double* in, int first, int last);
KOBUFIG_EXPORT int riru_set_layer(KobufigHandle handle, int first, int last, int value);
KOBUFIG_EXPORT int riru_set_open_file(KobufigHandle handle, const char* path, const char* drive, const char* folder,
                                      const char* name, const char* extension);
KOBUFIG_EXPORT int riru_set_string(KobufigHandle handle, const char* kind, int slot, const char* face);
KOBUFIG_EXPORT int riru_set_text_font(KobufigHandle handle, int slot, const char* face);
/* The value is a double whatever the named setting holds. Nothing is lost for integer settings, as
   a double represents every 32-bit integer exactly. */
KOBUFIG_EXPORT int riru_set_val(KobufigHandle handle, const char* name, int index, double value);
KOBUFIG_EXPORT int riru_write(KobufigHandle handle, const char* path, int start, double mpp_unit);
KOBUFIG_EXPORT int riru_write_layer_file(KobufigHandle handle, const char* path);

/* 0.0 on a failed lock. */
KOBUFIG_EXPORT double riru_fn_gcx(KobufigHandle handle, double device_x);
KOBUFIG_EXPORT double riru_fn_gcy(KobufigHandle handle, double device_y);
KOBUFIG_EXPORT double riru_fn_mcl(KobufigHandle handle, double length);
KOBUFIG_EXPORT double riru_fn_mcxr(KobufigHandle handle, double x);
KOBUFIG_EXPORT double riru_fn_mcyr(KobufigHandle handle, double y);
/* A setting that really is 0.0 looks the same as a failed lock. */
KOBUFIG_EXPORT double riru_get_val(KobufigHandle handle, const char* name, int index);

/* -1.0 on a failed lock. Runs the command with no pointer argument, so
   "SetFileName" changes nothing through it. */
KOBUFIG_EXPORT double riru_function(KobufigHandle handle, const char* command, double value);

/* Operations on a locked figure. */
KOBUFIG_EXPORT int xtob_add_mpw_mem(KobufigContext* ctx, int capacity);
/* Works on two records, so both figures must stay locked during the call. The slot range includes
   last. */
KOBUFIG_EXPORT int xtob_bridge(KobufigContext* source, int first, int last, KobufigContext* target, int target_slot);
KOBUFIG_EXPORT int xtob_cboard_copy(KobufigContext* ctx, int start);
KOBUFIG_EXPORT int xtob_cboard_paste(KobufigContext* ctx, int start);
/* Has no handle form, so the caller must lock the figure around it. The four trailing ints can be
   swapped without a compiler complaint. */
KOBUFIG_EXPORT int xtob_change_dimstring_d(KobufigContext* ctx, KobufigDc* dc, int mode, int line, int text, int slot);
KOBUFIG_EXPORT int xtob_change_new_link_code(KobufigContext* ctx, int start);
KOBUFIG_EXPORT int xtob_cross_point_by_primitive(KobufigContext* ctx, int i, int j, double* px, double* py, double* ox,
                                                 double* oy);
KOBUFIG_EXPORT int xtob_delete_delimit_code(KobufigContext* ctx, int start, int last);
KOBUFIG_EXPORT int xtob_delete_primitive(KobufigContext* ctx, int slot);
KOBUFIG_EXPORT int xtob_dimconv_read(KobufigContext* ctx, const char* path, int start);
KOBUFIG_EXPORT int xtob_dimconv_write(KobufigContext* ctx, const char* path, int start);
KOBUFIG_EXPORT int xtob_disp_black_pen_width(KobufigContext* ctx, int color);
KOBUFIG_EXPORT int xtob_disp_bscale(KobufigContext* ctx, KobufigDc* dc, const char* word);
KOBUFIG_EXPORT int xtob_disp_or_not(KobufigContext* ctx, int slot);
KOBUFIG_EXPORT int xtob_draw_link_line(KobufigContext* ctx, KobufigDc* dc, int start, int rop);
KOBUFIG_EXPORT int xtob_draw_text_origin(KobufigContext* ctx, KobufigDc* dc, int start, int rop);
/* Takes no layer, group, colour or style, whereas xtob_set_arc takes all four. */
KOBUFIG_EXPORT int xtob_en_set(KobufigContext* ctx, int slot, double cx, double cy, double r, double start, double end);
/* Only the source is const: the first record is the one written to. */
KOBUFIG_EXPORT int xtob_equ(KobufigContext* target, const KobufigContext* source);
KOBUFIG_EXPORT double xtob_fn_gcx(KobufigContext* ctx, double device_x);
KOBUFIG_EXPORT double xtob_fn_gcy(KobufigContext* ctx, double device_y);
KOBUFIG_EXPORT double xtob_fn_mcl(KobufigContext* ctx, double length);
KOBUFIG_EXPORT int xtob_fn_mcx(KobufigContext* ctx, double x);
KOBUFIG_EXPORT double xtob_fn_mcxr(KobufigContext* ctx, double x);
KOBUFIG_EXPORT int xtob_fn_mcy(KobufigContext* ctx, double y);
KOBUFIG_EXPORT double xtob_fn_mcyr(KobufigContext* ctx, double y);
/* The pointer is untyped because its meaning depends on the command. The handle form has no such
   argument, so commands that need one must be run here on a locked figure. */
KOBUFIG_EXPORT double xtob_function(KobufigContext* ctx, const char* command, double value, void* pointer);
KOBUFIG_EXPORT int xtob_gatrn(KobufigContext* ctx, int start, double x1, double y1, double x2, double y2);
/* The handle form of this check is declared at the end of the header, under C++ linkage, so C
   callers lock the figure and call this one. */
KOBUFIG_EXPORT int xtob_gbaketu(KobufigContext* ctx, int start);
KOBUFIG_EXPORT int xtob_gbig(KobufigContext* ctx, int start, double cx, double cy, double sx, double sy);
KOBUFIG_EXPORT int xtob_gcatrn(KobufigContext* ctx, int start, double x1, double y1, double x2, double y2);
KOBUFIG_EXPORT int xtob_gcltrn(KobufigContext* ctx, int start, double x1, double y1, double x2, double y2,
                               double seg_tol, double elem_tol);
KOBUFIG_EXPORT int xtob_gdisp(KobufigContext* ctx, KobufigDc* dc, int start, int rop, int paint);
KOBUFIG_EXPORT int xtob_gdisp_one(KobufigContext* ctx, KobufigDc* dc, int slot, int rop);
KOBUFIG_EXPORT int xtob_gdisp_paint_by_marker(KobufigContext* ctx, KobufigDc* dc, int start, int rop);
KOBUFIG_EXPORT int xtob_gdisp_paint_by_zudat(KobufigContext* ctx, KobufigDc* dc, int start, int rop);
KOBUFIG_EXPORT int xtob_gdxdy(KobufigContext* ctx, int start, double dx, double dy);
KOBUFIG_EXPORT int xtob_get_aki(KobufigContext* ctx, const char* name, int hint);
KOBUFIG_EXPORT int xtob_get_array(KobufigContext* ctx, const char* name, double* out, int first, int last);
KOBUFIG_EXPORT int xtob_get_char_dat(KobufigContext* ctx, int slot, char* buffer, int size);
KOBUFIG_EXPORT int xtob_get_font(KobufigContext* ctx, int index, char* buffer);
KOBUFIG_EXPORT int xtob_get_last_file_name(KobufigContext* ctx, char* buffer);
/* The outputs stand in the same order as the inputs of xtob_set_link_attribute, so one attribute
   can be changed by reading all seven and passing them back. */
KOBUFIG_EXPORT int xtob_get_link_attribute(KobufigContext* ctx, int slot, int* link, int* rounding, int* dgdisp,
                                           int* delzero, int* mode, int* unit, int* nodec);
KOBUFIG_EXPORT int xtob_get_oozappa_text_area(KobufigContext* ctx, int index, double* corners, int type);
KOBUFIG_EXPORT int xtob_get_string(KobufigContext* ctx, const char* kind, int slot, char* buffer);
KOBUFIG_EXPORT int xtob_get_text_4point(KobufigContext* ctx, int index, double* x0, double* y0, double* x1, double* y1,
                                        double* x2, double* y2, double* x3, double* y3);
KOBUFIG_EXPORT int xtob_get_text_font(KobufigContext* ctx, int slot, char* buffer);
KOBUFIG_EXPORT double xtob_get_val(KobufigContext* ctx, const char* name, int index);
KOBUFIG_EXPORT int xtob_getchar(KobufigContext* ctx, int slot, char* buffer, int size);
KOBUFIG_EXPORT int xtob_gmxmn(KobufigContext* ctx, int start, double* xmin, double* ymin, double* xmax, double* ymax);
KOBUFIG_EXPORT int xtob_gntrn(KobufigContext* ctx, int first, int last, int dest);
KOBUFIG_EXPORT int xtob_gpack(KobufigContext* ctx, int start, int last, int tracked);
KOBUFIG_EXPORT int xtob_gpint(KobufigContext* ctx, int start, double dx, double dy, double x1, double y1, double x2,
                              double y2);
KOBUFIG_EXPORT int xtob_gptrn(KobufigContext* ctx, int start, double x1, double y1, double x2, double y2);
KOBUFIG_EXPORT int xtob_grota(KobufigContext* ctx, int start, double cx, double cy, double angle);
KOBUFIG_EXPORT int xtob_gscl(KobufigContext* ctx, int start, double x1, double y1, double x2, double y2, double seg_tol,
                             double line_tol);
KOBUFIG_EXPORT int xtob_gsearch(KobufigContext* ctx, int start, double x, double y, double tolerance, int max,
                                int* kinds, int* slots, double* distances);
KOBUFIG_EXPORT int xtob_gsegm(KobufigContext* ctx, int start, int group);
KOBUFIG_EXPORT int xtob_gsncl(KobufigContext* ctx, int start, double x1, double y1, double x2, double y2, double x3,
                              double y3, int* first, int* second, double seg_tol, double line_tol);
KOBUFIG_EXPORT int xtob_henkei(KobufigContext* ctx, int start, double cx, double cy, double sx, double sy, double angle,
                               double tx, double ty, int apply);
KOBUFIG_EXPORT int xtob_init_array(KobufigContext* ctx, const char* name, double value, int first, int last);
KOBUFIG_EXPORT int xtob_insert_space(KobufigContext* ctx, int slot, int last, int count);
KOBUFIG_EXPORT int xtob_inside_group(KobufigContext* ctx, double px, double py, int group, int start);
KOBUFIG_EXPORT int xtob_kiritori_by_circle(KobufigContext* ctx, int start, int mode, double cx, double cy, double r,
                                           int frame);
KOBUFIG_EXPORT int xtob_kiritori_by_rect(KobufigContext* ctx, int start, int mode, double xmin, double ymin,
                                         double xmax, double ymax, int frame);
KOBUFIG_EXPORT int xtob_line_set(KobufigContext* ctx, int slot, double x1, double y1, double x2, double y2);
/* The device context is an untyped pointer here, so the compiler does not check what is passed.
   Attributes come before the coordinates, the reverse of xtob_set_line, and since ints convert to
   double silently, a call with the wrong order still compiles. */
KOBUFIG_EXPORT int xtob_line_set_d(KobufigContext* ctx, void* dc, int slot, int layer, int group, int color, int style,
                                   double x1, double y1, double x2, double y2, int skip_zero);
KOBUFIG_EXPORT int xtob_make_layer_exist(KobufigContext* ctx, int start);
KOBUFIG_EXPORT int xtob_make_text_line(KobufigContext* ctx, KobufigDc* dc, int index, int start, int rop);
KOBUFIG_EXPORT int xtob_make_window_d(KobufigContext* ctx, int mode, double mx1, double my1, double mx2, double my2,
                                      double dx1, double dy1, double dx2, double dy2);
KOBUFIG_EXPORT int xtob_memory_kakuho(KobufigContext* ctx, int needed);
KOBUFIG_EXPORT int xtob_moji_change(KobufigContext* ctx, int index, const char* text, int mode);
KOBUFIG_EXPORT int xtob_moji_set(KobufigContext* ctx, int start, const char* text, double x, double y, double flags,
                                 double w, double h, double s, double angle, double slant);
KOBUFIG_EXPORT int xtob_move_primitive(KobufigContext* ctx, int slot, int target);
KOBUFIG_EXPORT int xtob_new(KobufigContext* ctx);
KOBUFIG_EXPORT int xtob_paint_all_layer(KobufigContext* ctx, KobufigDc* dc, int start, int rop);
KOBUFIG_EXPORT int xtob_paint_group(KobufigContext* ctx, KobufigDc* dc, int start, int rop, int group);
KOBUFIG_EXPORT int xtob_paint_layer(KobufigContext* ctx, KobufigDc* dc, int start, int rop, int first, int last,
                                    int colour);
KOBUFIG_EXPORT int xtob_push_pop_active(KobufigContext* ctx, int mode, int layer, int group, int color, int style);
KOBUFIG_EXPORT int xtob_read(KobufigContext* ctx, const char* path, int start);
KOBUFIG_EXPORT int xtob_search_array(KobufigContext* ctx, const char* name, double value, int first, int last);
KOBUFIG_EXPORT int xtob_search_cross(KobufigContext* ctx, int start, double x, double y, double tolerance,
                                     double* cross_x, double* cross_y, double* distance, int* first, int* second);
KOBUFIG_EXPORT int xtob_search_data(KobufigContext* ctx, int start, int kind, int layer, int group, int color,
                                    int style);
KOBUFIG_EXPORT int xtob_search_dend(KobufigContext* ctx, int start);
KOBUFIG_EXPORT int xtob_search_keyword(KobufigContext* ctx, int start, const char* keyword);
KOBUFIG_EXPORT int xtob_search_point(KobufigContext* ctx, int start, double x, double y, double tolerance, int max,
                                     int* kinds, int* slots, double* distances, double* xs, double* ys);
KOBUFIG_EXPORT int xtob_set_active(KobufigContext* ctx, int layer, int group, int color, int style);
/* The device context and rop come before the slot, and the attributes come last; xtob_set_line and
   xtob_set_text keep the same outline. */
KOBUFIG_EXPORT int xtob_set_arc(KobufigContext* ctx, KobufigDc* dc, int rop, int slot, double cx, double cy, double r,
                                double start, double end, int layer, int group, int color, int style);
KOBUFIG_EXPORT int xtob_set_array(KobufigContext* ctx, const char* name, const double* in, int first, int last);
KOBUFIG_EXPORT int xtob_set_char_dat(KobufigContext* ctx, int slot, const char* bytes);
/* Ten int arguments follow the device context, so the compiler cannot catch two of them being
   swapped. */
KOBUFIG_EXPORT int xtob_set_dimstring(KobufigContext* ctx, KobufigDc* dc, int mode, int recompute, int line, int text,
                                      int flags, int decimals, int grouping, int unit, int zero_deletion, int link);
KOBUFIG_EXPORT int xtob_set_execpath(KobufigContext* ctx, const char* folder);
KOBUFIG_EXPORT int xtob_set_layer(KobufigContext* ctx, int first, int last, int value);
KOBUFIG_EXPORT int xtob_set_layer_group(KobufigContext* ctx, int layer, const char* text);
KOBUFIG_EXPORT int xtob_set_layer_name(KobufigContext* ctx, int layer, const char* text);
KOBUFIG_EXPORT int xtob_set_line(KobufigContext* ctx, KobufigDc* dc, int rop, int slot, double x1, double y1, double x2,
                                 double y2, int layer, int group, int color, int style);
KOBUFIG_EXPORT int xtob_set_link_attribute(KobufigContext* ctx, int slot, int link, int rounding, int dgdisp,
                                           int delzero, int mode, int unit, int nodec);
KOBUFIG_EXPORT int xtob_set_open_file(KobufigContext* ctx, const char* path, const char* drive, const char* folder,
                                      const char* name, const char* extension);
KOBUFIG_EXPORT int xtob_set_string(KobufigContext* ctx, const char* kind, int slot, const char* face);
/* Width, height, spacing, angle and slant keep the order of xtob_moji_set, but flags moves behind
   them and is an int. */
KOBUFIG_EXPORT int xtob_set_text(KobufigContext* ctx, KobufigDc* dc, int rop, int slot, const char* text,
                                 int conversion, double x, double y, double width, double height, double spacing,
                                 double angle, double slant, int flags, int layer, int group, int color, int style);
KOBUFIG_EXPORT int xtob_set_text_font(KobufigContext* ctx, int slot, const char* face);
KOBUFIG_EXPORT int xtob_set_val(KobufigContext* ctx, const char* name, int index, double value);
KOBUFIG_EXPORT int xtob_sort_polyline(KobufigContext* ctx, int start, int layer, int group, int* first, int* next);
KOBUFIG_EXPORT int xtob_write(KobufigContext* ctx, const char* path, int start, double mpp_unit);
KOBUFIG_EXPORT int xtob_yoyaku(KobufigContext* ctx, int start, int count);

/* String, number and file-header functions that need no figure. */
KOBUFIG_EXPORT double xtob_basic_float(const unsigned char* bytes);
/* Takes a path and not a record, so a file's header can be read before any figure is opened. */
KOBUFIG_EXPORT int xfc_read_mem(const char* path, double* values, int* layer_on, int* layer_lock, char* text);
/* The source is not const, so pass a writable copy and not a string literal. The token_size
   argument bounds only the token. */
KOBUFIG_EXPORT int xtob_input_string(char* source, char* token, int token_size, const char* d1, const char* d2,
                                     const char* d3, const char* d4, const char* d5, const char* d6);
/* In Shift-JIS the second byte of a character can equal an ASCII letter or a backslash, so a match
   found byte by byte may begin inside a character. */
KOBUFIG_EXPORT int xtob_instr(int start, const char* string, const char* text);
/* Writes into the caller's buffer of dest_size bytes, while xtob_new_mid_string returns a block to
   be freed. */
KOBUFIG_EXPORT char* xtob_mid_string(const char* source, int start, int count, char* dest, int dest_size);
/* Carry on with the returned pointer and do not assume that it equals old. */
KOBUFIG_EXPORT char* xtob_new_akcnv_string(char* old, const char* source);
KOBUFIG_EXPORT char* xtob_new_kacnv_string(char* old, const char* source);
KOBUFIG_EXPORT char* xtob_new_marume(char* reuse, double value, int flags, int decimals, int unit, int grouping,
                                     int square, int zero_deletion);
KOBUFIG_EXPORT char* xtob_new_mid_string(char* block, const char* source, int start, int count);
KOBUFIG_EXPORT char* xtob_new_right_string(char* block, const char* source, int n);
KOBUFIG_EXPORT char* xtob_new_string_memory(char* block, int n);
KOBUFIG_EXPORT char* xtob_new_string_string(char* block, int count, const char* text);
KOBUFIG_EXPORT char* xtob_right_string(const char* source, int n, char* dest, int dest_size);
KOBUFIG_EXPORT char* xtob_str_string(double x, int option, char* dest, int dest_size);
KOBUFIG_EXPORT char* xtob_string_string(int count, const char* text, char* dest, int dest_size);

/* Plane geometry on doubles. */
KOBUFIG_EXPORT int xfc_arc_clip_by_arc(double ccx, double ccy, double cr, double cstart, double cend, double cx,
                                       double cy, double r, double start, double end, int* count, int* inside,
                                       double* angles);
/* A circle can cross the four sides of a rectangle at up to eight points, so angles needs more
   room than a clip by another circle does. */
KOBUFIG_EXPORT int xfc_arc_clip_by_rect(double xmin, double ymin, double xmax, double ymax, double cx, double cy,
                                        double r, double start, double end, int* count, int* inside, double* angles);
/* Nonzero means the segments cross, and t1 and t2 are the tolerances of the first and second
   segment. The tests of this engine pass scratch variables for px and py when only the answer
   matters. */
KOBUFIG_EXPORT int xfc_cross_or_not(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                    double y4, double* px, double* py, double t1, double t2);
/* The clipped ends go to separate outputs, so the original ends stay available to the caller. */
KOBUFIG_EXPORT int xfc_line_clip_by_rect(double xmin, double ymin, double xmax, double ymax, double x1, double y1,
                                         double x2, double y2, double* ox1, double* oy1, double* ox2, double* oy2);
/* Two different circles meet in at most two points, so xs and ys need two entries each. */
KOBUFIG_EXPORT int xcf_cross_arc_arc(double cx1, double cy1, double r1, double start1, double end1, double cx2,
                                     double cy2, double r2, double start2, double end2, double* xs, double* ys,
                                     double tol);
/* Returns more than 0 when the line meets the arc. The arrays need two entries each, the most
   points a line and a circle can share. */
KOBUFIG_EXPORT int xcf_cross_line_arc(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                                      double start, double end, double* xs, double* ys, double tol);
/* A segment can cut a circle twice and so fall into up to three pieces, which have four bounding
   points between them. */
KOBUFIG_EXPORT int xcf_line_clip_by_circle(double cx, double cy, double r, double x1, double y1, double x2, double y2,
                                           int* count, int* inside, double* xs, double* ys, double extension);
KOBUFIG_EXPORT int right_left(double px, double py, double x1, double y1, double x2, double y2, double tolerance);

/* Store capacity of a locked figure. */
KOBUFIG_EXPORT int extend_max(KobufigContext* ctx, int slot);

/* Stroke fonts: a font block holds the loaded ank and kanji fonts. */
KOBUFIG_EXPORT KobufigBlock tobfont_open(void);
/* A figure linked through riru_link_tobfont relies on this block, so keep it open as long as that
   figure may use the font. */
KOBUFIG_EXPORT int tobfont_close(KobufigBlock block);
/* Loads into the same block as tobfont_load_kanji, so one block can serve both kinds of text. */
KOBUFIG_EXPORT int tobfont_load_ank(KobufigBlock block, const char* folder);
KOBUFIG_EXPORT int tobfont_load_kanji(KobufigBlock block, const char* folder);
/* Once unlocked the block may move, so addresses obtained from tobfont_lock must be dropped. */
KOBUFIG_EXPORT void tobfont_unlock(KobufigBlock handle);
KOBUFIG_EXPORT void* tobfont_lock(KobufigBlock handle);

#ifdef __cplusplus
}

/* The one export with C++ linkage: the integrity check of a figure through
   its handle; the repair count, or -1 when the handle cannot be locked. */
KOBUFIG_EXPORT int riru_gbaketu(void* handle, int start);
#endif

#endif
