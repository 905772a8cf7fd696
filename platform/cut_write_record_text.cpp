/*
 * Turns a cut write's record into text and back. Writing puts out the newest form only; reading
 * splits the text at its NULs, picks the form by the head, checks the count of fields and then
 * parses them by that form's case, with the key, size and digest helpers shared between forms. The
 * helpers may leave a record half filled when they fail, so their callers drop the record and
 * return nothing.
 */
#include "platform/cut_write_record_text.h"

#include <charconv>
#include <vector>

namespace platform {

namespace {

// The index here plus 1 is the CutWriteRecordForm value, so both arrays must keep the enum's
// order. The writer takes its head by the fixed index 3.
constexpr std::string_view kHeads[] = {"kobu cut write 1", "kobu cut write 2", "kobu cut write 3", "kobu cut write 4"};
// Counts include the head. The 12 of the second form is the greatest and also bounds the splitting
// loop in read_cut_write_record.
constexpr std::size_t kFieldsOf[] = {6, 12, 10, 10};
// "u" and a UUID, or "f" / "d" and 64 bits, in hex.
constexpr std::size_t kFileSystemMax = 33;

// For an unsigned Number from_chars takes no minus sign, so "-5" is refused as an inode or a size.
template <class Number>
std::optional<Number> number_field(std::string_view text) {
  // "01", "-01" or "-0" would read as a number that writes back as
  // another text.
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // "0" passes, being one digit as long as the whole text; "-0" fails because its digits are
  // shorter than the text, "007" because it has more than one digit.
  if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || digits.size() != text.size()))) return std::nullopt;
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that is no digit, so "12x" is caught only by
  // the end check; a number too large comes back as an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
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

// The longest value is a letter and 32 hex digits, hence 33. Capital hex digits are refused.
bool file_system_field(std::string_view text) {
  return text.size() >= 2 && text.size() <= kFileSystemMax && std::string_view("ufd").find(text[0]) != std::string_view::npos &&
         text.find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

// A kept value of 0 is written "0" and so stays apart from a missing one, which is empty.
std::string optional_text(const auto& value) { return value ? std::to_string(*value) : std::string(); }

// The fields of the file's key, from the second on; false where any is
// not what it must be.
bool read_key(const std::vector<std::string_view>& fields, LastingFileKey& key) {
  // The caller must have checked the count of fields already: the indexes up to 4 are used
  // unchecked.
  const auto inode = number_field<std::uint64_t>(fields[2]);
  if (!file_system_field(fields[1]) || !inode || !optional_field(fields[3], key.generation) ||
      !optional_field(fields[4], key.birth_ns))
    return false;
  key.file_system = fields[1];
  key.inode = *inode;
  return true;
}

bool read_sizes(std::string_view old_size, std::string_view new_size, CutWriteRecord& record) {
  const auto old_value = number_field<std::uint64_t>(old_size);
  const auto new_value = number_field<std::uint64_t>(new_size);
  if (!old_value || !new_value) return false;
  record.old_size = *old_value;
  record.new_size = *new_value;
  return true;
}

bool read_digests(std::string_view old_hash, std::string_view new_hash, CutWriteRecord& record) {
  record.old_hash = digest_from_hex(old_hash);
  record.new_hash = digest_from_hex(new_hash);
  return record.old_hash && record.new_hash;
}

}  // namespace

std::string cut_write_record_text(const CutWriteRecord& record) {
  std::string text;
  // A missing hash still takes its field, empty, so the count stays at ten.
  const std::string digests[] = {record.old_hash ? digest_hex(*record.old_hash) : std::string(),
                                 record.new_hash ? digest_hex(*record.new_hash) : std::string()};
  // The order must match the reader's: head 0, key 1 to 4, name 5, sizes 6 and 7, digests 8 and 9.
  // record.form is not looked at, so the hashes must already be those of the current form.
  for (const std::string& field :
       {std::string(kHeads[3]), record.key.file_system, std::to_string(record.key.inode),
        optional_text(record.key.generation), optional_text(record.key.birth_ns), record.file.string(),
        std::to_string(record.old_size), std::to_string(record.new_size), digests[0], digests[1]})
    text.append(field).push_back('\0');
  return text;
}

std::optional<CutWriteRecord> read_cut_write_record(std::string_view text) {
  if (text.size() > kCutWriteRecordMax) return std::nullopt;
  std::vector<std::string_view> fields;
  // Stops after 13 fields, one more than any form has, so a text full of NULs cannot grow the
  // list; the count check below then refuses it.
  while (!text.empty() && fields.size() <= kFieldsOf[1]) {
    const std::size_t end = text.find('\0');
    // The last field needs its NUL too, so a text cut off inside a field is no record.
    if (end == std::string_view::npos) return std::nullopt;
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (!text.empty() || fields.empty()) return std::nullopt;
  std::size_t form = 0;
  while (form < std::size(kHeads) && fields[0] != kHeads[form]) ++form;
  if (form == std::size(kHeads) || fields.size() != kFieldsOf[form]) return std::nullopt;
  CutWriteRecord record;
  record.form = static_cast<CutWriteRecordForm>(form + 1);
  // The fields are views into the caller's text; the paths assigned below copy them, so the record
  // may outlive it.
  const auto& f = fields;
  switch (record.form) {
    case CutWriteRecordForm::kPathsAndSizes:
      // The key and hashes stay at their defaults here, as this form carries neither.
      if (f[1].empty() || f[2].empty() || f[3].empty() || !read_sizes(f[4], f[5], record)) return std::nullopt;
      record.file = f[1];
      record.old_text = f[2];
      record.new_text = f[3];
      return record;
    case CutWriteRecordForm::kCopiesBeside:
      if (!read_key(f, record.key) || f[5].empty() || f[6].empty() || f[7].empty() ||
          !read_sizes(f[8], f[9], record) || !read_digests(f[10], f[11], record))
        return std::nullopt;
      record.file = f[5];
      record.old_text = f[6];
      record.new_text = f[7];
      return record;
    // Both forms have one layout and differ only in the digest's algorithm, which callers get from
    // digest_algorithm(form).
    case CutWriteRecordForm::kCopiesInRecordsSha256:
    case CutWriteRecordForm::kCopiesInRecords:
      if (!read_key(f, record.key) || f[5].empty() || !read_sizes(f[6], f[7], record) ||
          !read_digests(f[8], f[9], record))
        return std::nullopt;
      record.file = f[5];
      return record;
  }
  return std::nullopt;
}

}  // namespace platform
