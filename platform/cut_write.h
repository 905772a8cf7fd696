#pragma once
// A file of several names (hard links) is saved over its own bytes, which
// no rename makes atomic. So that a write cut short (the process killed,
// the power gone) never leaves a name reading a mixed text unseen, both
// texts stand whole beside the file for as long as its bytes are in
// question:
//  1. a copy of the old text is made beside the file and synced;
//  2. a record of the write (cut_write_record.h), named by the file's
//     lasting key, is put in the user's state folder, synced and linked
//     into place, and locked (flock) for as long as its writer runs; it
//     names the file (its file system, inode and birth), its path, and
//     both copies with their sizes and SHA-256;
//  3. the new text (synced already) and the old text's copy are renamed to
//     ".NAME.kobu-new-PLACE-PID-N" and ".NAME.kobu-old-PLACE-PID-N", and
//     the folder is synced: only a copy of such a name is whole;
//  4. the new bytes go over the file's own, and the file is synced;
//  5. the copies go, their folder is synced, and then the record goes: no
//     copy stands without its record.
// A record nobody holds locked is a write cut short. Every read and every
// save of a file, by whichever of its names, looks up the record of its
// lasting key (a few opens, no folder listing) and lets the bytes decide:
//  - with a whole new text proven (cut_write_copies.h) the write is
//    finished, where the file is the old text, the new one or a mix of
//    them: the user asked for that save, where an undo would drop it; only
//    where the new text cannot be written (a full disk) is the old one put
//    back, the new one kept beside it;
//  - with no new text proven, a file that is the new text or the old one
//    (by its SHA-256) is kept as it is;
//  - otherwise nothing is written: the file may hold a mixed text
//    (kUnproven), or is neither text nor their mix, another program having
//    changed it (kLeft); both are told, and the record goes only with a
//    look that tells the user.
// A record of another file born on the inode since is removed unapplied.
//
// Another program that reads the file while a write runs may read a mixed
// text: only this program's own reads and saves wait for the writer.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "platform/file_identity.h"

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
};

struct CutWriteOutcome {
  CutWriteRepair repair = CutWriteRepair::kNone;
  // The file's bytes were no longer its old text when it was found.
  bool touched = false;
  // The name the cut write wrote through, and the copies where they were
  // proven, else where the record says (they stay where the repair is
  // kLeft, kUnproven or kFailed).
  std::filesystem::path file;
  std::filesystem::path old_text;
  std::filesystem::path new_text;
  bool old_text_found = false;
  bool new_text_found = false;
  std::error_code why;
};

// Whether the look tells the user what it found: a write left kUnproven or
// kLeft keeps its record for a look that does.
enum class CutWriteLook { kTellsUser, kQuiet };

// Finishes a cut write of the file the host path names, if any.
CutWriteOutcome repair_cut_write(const std::filesystem::path& host, CutWriteLook look);

// Writes the new text (a synced file `text` beside the target, open as
// text_fd) over the bytes of the target, a regular file, by the steps
// above. may_replace is asked once both copies are whole, just before the
// first byte changes; false ends the write, target untouched. On return
// the file `text` is gone whenever the write left no record; false with
// `why` set leaves the target as it was, or a record for the next look
// where even putting the old text back failed.
bool write_over_in_place(const std::filesystem::path& target, const std::filesystem::path& text, int text_fd,
                         const std::function<bool()>& may_replace, std::error_code& why,
                         std::optional<FileState>& written);

// For tests: the steps of a write over a file, where a hook may stop the
// process. The offsets are those of the chunk about to be written.
enum class CutWriteStep {
  kOldCopy,        // at an offset of the old text's copy
  kRecorded,       // the record in place, the copies not yet whole
  kCopiesWhole,    // both copies renamed whole, the file untouched
  kOverwrite,      // at an offset of a write over the file
  kFileSynced,     // at the file's sync, once it holds the new text
  kCopiesRemoved,  // the copies gone, the record still there
  kRecordRemoved,  // the record gone
};
void set_cut_write_step_hook(std::function<void(CutWriteStep, std::uint64_t)> hook);

}  // namespace platform
