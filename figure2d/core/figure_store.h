#pragma once
// The element store: seven parallel int32 columns of max + 1,501 slots.
// Slots 0..max-1 hold the figure's runs, each ended by the end marker;
// slot max is a guard; slots mau (max + 500) .. mat (max + 1500) are a
// reserve area with an end marker of its own, and mat is the top guard.
// Every operation keeps its reads and writes within 0..mat.

#include <cstdint>

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"

constexpr int kEndMarker = 0xFFFF;
constexpr int kContinuation = 0xFE00;
constexpr int kEndCode = -1;
constexpr int kContinuationCode = -512;
constexpr int kReserveOffset = 500;
constexpr int kTopOffset = 1500;
constexpr int kGrowStep = 5000;
// The largest capacity the store accepts, far beyond any figure.
constexpr int kMaxCapacity = 200'000'000;

enum ElementKind : int { kKindLine = 2, kKindArc = 3, kKindAnk = 5, kKindKanji = 6, kKindText7 = 7, kKindText9 = 9, kKindFrame = 15 };

// The slot's code: the low 16 bits of c1 as a signed value.
inline int slot_code(const FigureContext* ctx, int slot) { return static_cast<std::int16_t>(ctx->c1[slot] & 0xFFFF); }
// Element kind of a head code (its high byte); 0 for codes that are not heads.
inline int code_kind(int code) { return code > 0 ? code >> 8 : 0; }
inline int code_layer(int code) { return code & 0xFF; }
inline bool slot_in_store(const FigureContext* ctx, int slot) { return slot >= 0 && slot <= ctx->mat; }

KOBUFIG_API int alloc_store(FigureContext* ctx, int capacity);
KOBUFIG_API int resize_store(FigureContext* ctx, int capacity);
KOBUFIG_API void free_store(FigureContext* ctx);
KOBUFIG_API int set_guards(FigureContext* ctx);
KOBUFIG_API int find_end(FigureContext* ctx, int start);
KOBUFIG_API int find_code(FigureContext* ctx, int start, int code);
KOBUFIG_API int find_delimiter(FigureContext* ctx, int start, int level);
// 0 element head, -1 end marker, 1 any other slot (and slots out of store).
KOBUFIG_API int slot_state(const FigureContext* ctx, int slot);
// Slots of the element headed at slot, never more than remain up to mat;
// 0 for a slot that is not an element head.
KOBUFIG_API int element_slots(const FigureContext* ctx, int slot);
KOBUFIG_API int move_slots(FigureContext* ctx, int source, int target, int count);
KOBUFIG_API void copy_slot_range(FigureContext* ctx, int first, int last, int target);
KOBUFIG_API int insert_space_at(FigureContext* ctx, int slot, int last, int count);
KOBUFIG_API int insert_space_to_end(FigureContext* ctx, int slot, int count);
KOBUFIG_API int reset_filter(FigureContext* ctx);
KOBUFIG_API int passes_filter(FigureContext* ctx, int slot);

KOBUFIG_C int xtob_add_mpw_mem(FigureContext* ctx, int capacity);
KOBUFIG_C int extend_max(FigureContext* ctx, int slot);
KOBUFIG_C int xtob_memory_kakuho(FigureContext* ctx, int needed);
KOBUFIG_C int xtob_search_dend(FigureContext* ctx, int start);
KOBUFIG_C int xtob_insert_space(FigureContext* ctx, int slot, int last, int count);
KOBUFIG_C int xtob_delete_primitive(FigureContext* ctx, int slot);
KOBUFIG_C int xtob_move_primitive(FigureContext* ctx, int slot, int target);
KOBUFIG_C int xtob_bridge(FigureContext* source, int first, int last, FigureContext* target, int target_slot);
KOBUFIG_C int xtob_delete_delimit_code(FigureContext* ctx, int start, int last);
KOBUFIG_C int xtob_disp_or_not(FigureContext* ctx, int slot);
