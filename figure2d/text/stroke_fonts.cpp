/*
 * Loads folders of stroke-font files into records hung on one movable block and looks up glyphs in
 * them. tobfont_open allocates the block, the load functions lock it, drop the records of their
 * kind and read the folder again, and tobfont_close frees records and block. Files in ".bin" and
 * ".idx" form are rebuilt on loading, so ank_glyph and kanji_glyph deal with one memory layout per
 * kind. A file that cannot be used keeps its record with null data, which the lookups answer with
 * an empty span.
 */
#include "figure2d/text/stroke_fonts.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "figure2d/core/engine_utils.h"
#include "platform/files.h"

namespace {

constexpr int kAnkTable = 512;
// Two leading bytes and 96 + 64 two-byte entries: 2 + 320 = 322.
constexpr int kBinHeader = 322;
constexpr int kKanjiHeader = 30;
constexpr int kIdxSize = 94 * 94 * 4;  // rows and columns 33..126
constexpr int kIdxSpare = 128;
// A stroke-font file is small; anything larger is not one.
constexpr std::uint64_t kMaxFontFile = 64u << 20;

unsigned u16_at(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t u32_at(const unsigned char* p) {
  // The top byte is widened to unsigned first, since shifting it as an int could run into the sign
  // bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

unsigned char* new_zeroed(std::size_t size) { return static_cast<unsigned char*>(std::calloc(size, 1)); }

std::optional<std::string> read_font_file(const std::filesystem::path& host) {
  auto bytes = platform::read_file(host, kMaxFontFile);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

std::span<const unsigned char> as_span(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// The glyph at offset: its strokes, cut to the data that holds them.
std::span<const unsigned char> glyph_at(const StrokeFontRecord* font, std::size_t offset) {
  if (offset >= static_cast<std::size_t>(font->size)) return {};
  const std::size_t n = font->data[offset];
  // Whole strokes that fit behind the count byte: with size 600 and offset 590 room is 2, so a
  // count of 5 is cut to 2 strokes, 8 bytes.
  const std::size_t room = (font->size - offset - 1) / 4;
  return {font->data + offset + 1, 4 * (n < room ? n : room)};
}

// Resetting pointers and count leaves an empty list that a load can refill and a second release
// passes over.
void release_records(StrokeFontRecord** list, int* count) {
  for (int i = 0; i < *count && i < kStrokeFontsPerKind; ++i) {
    if (list[i] != nullptr) std::free(list[i]->data);
    std::free(list[i]);
    list[i] = nullptr;
  }
  *count = 0;
}

// Appends a record for each file matching the pattern in the folder, up to
// the list's room; returns the records appended.
std::vector<std::pair<StrokeFontRecord*, std::filesystem::path>> append_records(const char* folder,
                                                                               const char* pattern,
                                                                               StrokeFontRecord** list, int* count) {
  std::vector<std::pair<StrokeFontRecord*, std::filesystem::path>> added;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::current_path(error);
  // Folder and pattern are joined as they stand, so the folder text must end in its own separator.
  for (const platform::FolderEntry& entry : platform::list_matching(std::string(folder) + pattern, base)) {
    if (*count >= kStrokeFontsPerKind) break;  // a 65th file of one kind is left out
    if (entry.status.is_directory) continue;
    // calloc gives null data and size 0, the state a record keeps if its file fails to load; it
    // enters the list before the file is read.
    auto* record = static_cast<StrokeFontRecord*>(std::calloc(1, sizeof(StrokeFontRecord)));
    if (record == nullptr) break;
    copy_sjis_bounded(record->file_name, sizeof record->file_name, entry.name);
    list[(*count)++] = record;
    added.emplace_back(record, entry.host);
  }
  return added;
}

// Serves the formats that already have the memory layout. size is set last, after the copy.
void take_whole_file(StrokeFontRecord* record, const std::filesystem::path& host) {
  const auto bytes = read_font_file(host);
  if (!bytes) return;
  record->data = new_zeroed(bytes->size());
  if (record->data == nullptr) return;
  std::memcpy(record->data, bytes->data(), bytes->size());
  record->size = static_cast<int>(bytes->size());
}

std::optional<std::filesystem::path> dat_partner(const std::filesystem::path& idx) {
  const std::string pattern = idx.stem().string() + ".dat";
  for (const platform::FolderEntry& entry : platform::list_folder(idx.parent_path(), pattern))
    if (!entry.status.is_directory) return entry.host;
  return std::nullopt;
}

int load_ank_fonts(StrokeFontBlock* block) {
  // Releasing also resets the count that append_records continues from; the second pattern gets
  // the slots the first one left.
  release_records(block->ank, &block->ank_count);
  for (auto& [record, host] : append_records(block->ank_folder, "*.ank", block->ank, &block->ank_count))
    take_whole_file(record, host);
  for (auto& [record, host] : append_records(block->ank_folder, "*.bin", block->ank, &block->ank_count)) {
    const auto bytes = read_font_file(host);
    if (bytes) convert_bin_font(as_span(*bytes), &record->data, &record->size);
  }
  return block->ank_count;
}

int load_kanji_fonts(StrokeFontBlock* block) {
  release_records(block->kanji, &block->kanji_count);
  for (auto& [record, host] : append_records(block->kanji_folder, "*.fnt", block->kanji, &block->kanji_count))
    take_whole_file(record, host);
  for (auto& [record, host] : append_records(block->kanji_folder, "*.idx", block->kanji, &block->kanji_count)) {
    const auto idx = read_font_file(host);
    const auto dat_path = dat_partner(host);
    const auto dat = dat_path ? read_font_file(*dat_path) : std::nullopt;
    if (idx && dat) join_idx_dat_font(as_span(*idx), as_span(*dat), &record->data, &record->size);
  }
  return block->kanji_count;
}

StrokeFontBlock* lock_block(platform::MemHandle handle) {
  return static_cast<StrokeFontBlock*>(platform::mem_lock(handle));
}

}  // namespace

bool convert_bin_font(std::span<const unsigned char> file, unsigned char** data, int* size) {
  if (file.size() < kBinHeader) return false;
  const std::size_t total = file.size() + kAnkTable - kBinHeader;
  unsigned char* out = new_zeroed(total);
  if (out == nullptr) return false;
  // The glyph bytes move up by 512 - 322 = 190, as the new table is larger than the old header.
  std::memcpy(out + kAnkTable, file.data() + kBinHeader, file.size() - kBinHeader);
  auto store = [&](unsigned c, std::size_t entry) {
    const unsigned offset = u16_at(file.data() + entry);
    if (offset == 0) return;
    // Stored offsets count from byte 2: 320 means file position 322, the first glyph byte, and
    // becomes 320 + 192 = 512, the first byte behind the new table.
    const unsigned moved = offset + (kAnkTable - kBinHeader + 2);  // from file offset 2 to the data
    if (moved > 0xFFFF) return;  // beyond what the table can address
    out[2 * c] = static_cast<unsigned char>(moved & 0xFF);
    out[2 * c + 1] = static_cast<unsigned char>(moved >> 8);
  };
  // The entries run without a gap: 0x20 at byte 2, 0x7F at 192, 0xA0 at 194 and 0xDF at 320. Other
  // codes keep the zero of the fresh table, meaning no glyph.
  for (unsigned c = 0x20; c <= 0x7F; ++c) store(c, 2 * (c - 0x1F));
  for (unsigned c = 0xA0; c <= 0xDF; ++c) store(c, 2 * (c - 0x3F));
  *data = out;
  *size = static_cast<int>(total);
  return true;
}

bool join_idx_dat_font(std::span<const unsigned char> idx, std::span<const unsigned char> dat, unsigned char** data,
                       int* size) {
  if (idx.size() != kIdxSize) return false;
  const std::size_t total = kKanjiHeader + kIdxSize + dat.size() + kIdxSpare;
  // Bounding the total also keeps it within the int that size holds.
  if (total > kMaxFontFile) return false;
  unsigned char* out = new_zeroed(total);
  if (out == nullptr) return false;
  // 35344 is 0x8A10, so the bytes are 10, 8A, 00 in hex; the fourth stays zero from the
  // allocation.
  out[0] = kIdxSize & 0xFF;
  out[1] = (kIdxSize >> 8) & 0xFF;
  out[2] = (kIdxSize >> 16) & 0xFF;
  out[4] = 33;
  out[5] = 126;
  out[6] = 33;
  out[7] = 126;
  std::memcpy(out + kKanjiHeader, idx.data(), idx.size());
  if (!dat.empty()) std::memcpy(out + kKanjiHeader + kIdxSize, dat.data(), dat.size());
  *data = out;
  *size = static_cast<int>(total);
  return true;
}

std::span<const unsigned char> ank_glyph(const StrokeFontRecord* font, unsigned c) {
  // 512 bytes of data cover the table entry of any c up to 0xFF, so reading it needs no further
  // check.
  if (font == nullptr || font->data == nullptr || c > 0xFF || font->size < kAnkTable) return {};
  const unsigned offset = u16_at(font->data + 2 * c);
  return offset == 0 ? std::span<const unsigned char>{} : glyph_at(font, offset);
}

int kanji_glyph_index(const StrokeFontRecord* font, unsigned jis) {
  if (font == nullptr || font->data == nullptr || font->size < kKanjiHeader) return -1;
  const unsigned char* h = font->data;
  const unsigned row = jis >> 8, column = jis & 0xFF;
  if (row < h[6] || row > h[7] || column < h[4] || column > h[5]) return -1;
  // Entries run row by row: 0x3021 in a 33..126 font is row 48, column 33, so the index is (48 -
  // 33) * 94 + 0 = 1410.
  return static_cast<int>((row - h[6]) * (h[5] - h[4] + 1) + (column - h[4]));
}

std::span<const unsigned char> kanji_glyph(const StrokeFontRecord* font, unsigned jis) {
  const int index = kanji_glyph_index(font, jis);
  if (index < 0) return {};
  // A valid index implies that the 30 header bytes exist. 64-bit sums keep damaged values from
  // wrapping past the checks below.
  const std::uint64_t table = u32_at(font->data);
  const std::uint64_t entry_at = kKanjiHeader + 4ull * index;
  if (entry_at + 4 > kKanjiHeader + table || entry_at + 4 > static_cast<std::uint64_t>(font->size)) return {};
  const std::uint64_t d = u32_at(font->data + entry_at);
  if (d == 0) return {};
  // Entries are 1-based: with a 35344-byte table, entry 1 leads to 30 + 35344 = 35374, the first
  // glyph byte.
  const std::uint64_t offset = kKanjiHeader + table + d - 1;
  return offset >= static_cast<std::uint64_t>(font->size) ? std::span<const unsigned char>{} : glyph_at(font, offset);
}

platform::MemHandle tobfont_open() {
  // Zeroed memory means two empty lists, so the release at the start of the first load finds
  // nothing to free.
  return platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare,
                             sizeof(StrokeFontBlock));
}

int tobfont_load_ank(platform::MemHandle handle, const char* folder) {
  StrokeFontBlock* block = lock_block(handle);
  if (block == nullptr) return 1;
  copy_sjis_bounded(block->ank_folder, sizeof block->ank_folder, folder != nullptr ? folder : "");
  load_ank_fonts(block);
  platform::mem_unlock(handle);
  return 0;
}

int tobfont_load_kanji(platform::MemHandle handle, const char* folder) {
  StrokeFontBlock* block = lock_block(handle);
  if (block == nullptr) return 1;
  copy_sjis_bounded(block->kanji_folder, sizeof block->kanji_folder, folder != nullptr ? folder : "");
  load_kanji_fonts(block);
  platform::mem_unlock(handle);
  return 0;
}

int tobfont_close(platform::MemHandle handle) {
  if (handle == nullptr) return 0;
  StrokeFontBlock* block = lock_block(handle);
  if (block == nullptr) return 0;
  // The records are reached through pointers inside the block, so they are freed while it is still
  // locked.
  release_records(block->kanji, &block->kanji_count);
  release_records(block->ank, &block->ank_count);
  platform::mem_unlock(handle);
  platform::mem_free(handle);
  return 1;
}
