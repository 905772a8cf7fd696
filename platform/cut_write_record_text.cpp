#include "platform/cut_write_record_text.h"

#include <charconv>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kHeadBefore = "kobu cut write 1";
constexpr std::string_view kHead = "kobu cut write 2";
constexpr std::size_t kFieldsBefore = 6;
constexpr std::size_t kFields = 12;
// "u" and a UUID, or "f" / "d" and 64 bits, in hex.
constexpr std::size_t kFileSystemMax = 33;

template <class Number>
std::optional<Number> number_field(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An empty field is a value the file system does not keep; false for a
// field that is no number.
template <class Number>
bool optional_field(std::string_view text, std::optional<Number>& value) {
  value.reset();
  if (text.empty()) return true;
  value = number_field<Number>(text);
  return value.has_value();
}

bool file_system_field(std::string_view text) {
  return text.size() >= 2 && text.size() <= kFileSystemMax && std::string_view("ufd").find(text[0]) != std::string_view::npos &&
         text.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

std::string optional_text(const auto& value) { return value ? std::to_string(*value) : std::string(); }

}  // namespace

std::string cut_write_record_text(const CutWriteRecord& record) {
  std::string text;
  for (const std::string& field :
       {std::string(kHead), record.key.file_system, std::to_string(record.key.inode),
        optional_text(record.key.generation), optional_text(record.key.birth_ns), record.file.string(),
        record.old_text.string(), record.new_text.string(), std::to_string(record.old_size),
        std::to_string(record.new_size), record.old_hash ? sha256_hex(*record.old_hash) : std::string(),
        record.new_hash ? sha256_hex(*record.new_hash) : std::string()})
    text.append(field).push_back('\0');
  return text;
}

std::optional<CutWriteRecord> read_cut_write_record(std::string_view text) {
  if (text.size() > kCutWriteRecordMax) return std::nullopt;
  std::vector<std::string_view> fields;
  while (!text.empty() && fields.size() <= kFields) {
    const std::size_t end = text.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (!text.empty() || fields.empty()) return std::nullopt;
  CutWriteRecord record;
  std::size_t at = 1;
  if (fields[0] == kHead && fields.size() == kFields) {
    const auto inode = number_field<std::uint64_t>(fields[2]);
    if (!file_system_field(fields[1]) || !inode || !optional_field(fields[3], record.key.generation) ||
        !optional_field(fields[4], record.key.birth_ns))
      return std::nullopt;
    record.key.file_system = fields[1];
    record.key.inode = *inode;
    at = 5;
  } else if (fields[0] != kHeadBefore || fields.size() != kFieldsBefore) {
    return std::nullopt;
  }
  if (fields[at].empty() || fields[at + 1].empty() || fields[at + 2].empty()) return std::nullopt;
  record.file = fields[at];
  record.old_text = fields[at + 1];
  record.new_text = fields[at + 2];
  const auto old_size = number_field<std::uint64_t>(fields[at + 3]);
  const auto new_size = number_field<std::uint64_t>(fields[at + 4]);
  if (!old_size || !new_size) return std::nullopt;
  record.old_size = *old_size;
  record.new_size = *new_size;
  if (at == 5) {
    record.old_hash = sha256_from_hex(fields[at + 5]);
    record.new_hash = sha256_from_hex(fields[at + 6]);
    if (!record.old_hash || !record.new_hash) return std::nullopt;
  }
  return record;
}

}  // namespace platform
