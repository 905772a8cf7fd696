#pragma once
// A file of several names (hard links) is saved over its own bytes, which
// no rename makes atomic. So that a write cut short (the process killed,
// the power gone) never leaves a name reading a mixed text unseen, both
// texts stand whole in the user's records folder (cut_write_record.h) for
// as long as the file's bytes are in question:
//  1. the new text is there already (the writer wrote it there, or it is
//     copied in), synced; a copy of the old text is made beside it and
//     synced, the digests of both taken;
//  2. a record of the write, named by the file's lasting key, is synced
//     and linked into place, and locked (flock) for as long as its writer
//     runs; it names the file (its file system, inode and birth), the path
//     written through, and both texts' sizes and digests (text_digest.h);
//  3. both texts take the record's copy names, and the folder is synced:
//     only a copy of such a name is whole;
//  4. the new bytes go over the file's own, and the file is synced;
//  5. the copies go, the folder is synced, and then the record goes: no
//     copy stands without its record.
// A record nobody holds locked is a write cut short. Every read and every
// save of a file, by whichever of its names, looks up the records of its
// lasting key, and a record applies to the file only as its path and the
// file's bytes allow:
//  - where the recorded path names this very file now, the bytes decide:
//    with a whole new text proven (cut_write_copies.h) the write is
//    finished, where the file is the old text, the new one or a mix of
//    them (the user asked for that save, where an undo would drop it; only
//    where the new text cannot be written, a full disk, is the old one put
//    back, the new one kept); with none, a file that is the new text or
//    the old one by its digest is kept; otherwise nothing is written, the
//    file may hold a mixed text (kUnproven) or another program changed it
//    (kLeft), and the record goes only with a look that tells the user;
//  - where it names no file now, or a file of another key (the folder
//    moved, the file looked at by another name), the record applies only
//    where the file is one of its texts or their mix by the proven copies
//    or the digests; otherwise it is another file's, and stays, unspoken;
//  - where it names another file of the very same key (a block copy of
//    the disk mounted beside it), the file is never written from it and
//    it stays; a file that is a mix of its texts is told (kMixedCopy).
// An entry at the file's record name that cannot be read is kept, told
// (kUnreadable) and refuses every save of the file until it is removed.
//
// Another program that reads the file while a write runs may read a mixed
// text: only this program's own reads and saves wait for the writer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "platform/file_identity.h"
#include "platform/text_digest.h"

namespace platform {

enum class CutWriteRepair {
  kNone,      // no write of the file was cut short
  kFinished,  // the file now holds the new text
  kKeptOld,   // no whole new text proven, and the file is the old text:
              // it keeps it
  kUndone,    // the new text could not be written (why): the file holds
              // the old one again, the new one stays beside it
  kLeft,      // the file is neither text: it and both copies are left
  kUnproven,  // no whole new text proven and the file not the old one: it
              // may hold a mixed text; it is left as it is, and so are the
              // copies found
  kFailed,    // neither text could be written (why): all stays for the
              // next look
  kBusy,      // a writer still holds the file after a long wait
  kUnreadable,  // an entry at the file's record name is no record this
                // program can read: kept, and the file's saves refused
  kMixedCopy,   // the file is a mix of the texts of another file's write
                // of the same key (a block copy): left, the record kept
};

struct CutWriteOutcome {
  CutWriteRepair repair = CutWriteRepair::kNone;
  // The file's bytes were no longer its old text when it was found.
  bool touched = false;
  // The name the cut write wrote through, and the copies where they were
  // proven, else where the record says (they stay where the repair is
  // kLeft, kUnproven, kFailed or kMixedCopy).
  std::filesystem::path file;
  std::filesystem::path old_text;
  std::filesystem::path new_text;
  bool old_text_found = false;
  bool new_text_found = false;
  std::error_code why;
  // The record (kUnreadable, kMixedCopy), and the bytes its copies take.
  std::filesystem::path record;
  std::uint64_t copies_size = 0;
};

// The reason of a save refused for an entry at the file's record name
// that cannot be read.
std::error_code unreadable_record_error();

// Whether the look tells the user what it found: a write left kUnproven or
// kLeft keeps its record for a look that does.
enum class CutWriteLook { kTellsUser, kQuiet };

// Finishes a cut write of the file the host path names, if any.
CutWriteOutcome repair_cut_write(const std::filesystem::path& host, CutWriteLook look);

// Writes the new text (a synced file `text`, open as text_fd: in the
// records folder, from open_records_temporary(), or else copied there)
// over the bytes of the target, a regular file, by the steps above.
// text_digest is the text's own where its writer took it as the bytes
// went out to the records folder; otherwise it is taken here. The old
// text's digest is old_text's where the target is still in its state,
// else taken from the bytes as they go to their copy.
// may_replace is asked once both copies are whole, just before the first
// byte changes; false ends the write, target untouched. A file `text`
// still there on return is the caller's to remove; false with
// `why` set leaves the target as it was, or a record for the next look
// where even putting the old text back failed.
bool write_over_in_place(const std::filesystem::path& target, const std::filesystem::path& text, int text_fd,
                         std::optional<TextDigest> text_digest, const std::optional<KnownText>& old_text,
                         const std::function<bool()>& may_replace, std::error_code& why,
                         std::optional<FileState>& written);

// For tests: the steps of a write over a file, where a hook may stop the
// process. The offsets are those of the chunk about to be written.
enum class CutWriteStep {
  kOldCopy,        // at an offset of the old text's copy
  kRecorded,       // the record in place, the copies not yet whole
  kCopiesWhole,    // both copies under their names, the file untouched
  kOverwrite,      // at an offset of a write over the file
  kFileSynced,     // at the file's sync, once it holds the new text
  kCopiesRemoved,  // the copies gone, the record still there
  kRecordRemoved,  // the record gone
  kCopiesProven,   // a look proved the copies, before it compares or writes
};
void set_cut_write_step_hook(std::function<void(CutWriteStep, std::uint64_t)> hook);

}  // namespace platform
