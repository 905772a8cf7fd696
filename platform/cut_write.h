#pragma once
// A file of several names (hard links) is saved over its own bytes, which
// no rename makes atomic. So that a write cut short (the process killed,
// the power gone) never leaves a name reading a mixed text, both texts
// stand whole beside the file for as long as its bytes are in question:
//  1. a copy of the old text is made beside the file and synced;
//  2. a record of the write, named by the file's device and inode, is put
//     in the user's state folder (cut-writes/ of user_state_folder()),
//     synced and linked into place, and locked (flock) for as long as its
//     writer runs; it names the file's path and both copies;
//  3. the new text (synced already) and the old text's copy are renamed to
//     ".NAME.kobu-new-PLACE-PID-N" and ".NAME.kobu-old-PLACE-PID-N", and
//     the folder is synced: only a copy of such a name is whole;
//  4. the new bytes go over the file's own, and the file is synced;
//  5. the record goes, and then the copies.
// A record nobody holds locked is a write cut short. Every read and every
// save of a file, by whichever of its names, looks up the record of its
// device and inode (one look-up, no folder listing) and finishes such a
// write from its new text: the user asked for that save and its text is
// whole, where an undo would drop it. Only where the new text cannot be
// written (a full disk) is the old one put back, the new one kept beside
// it. A file whose bytes are neither of the two texts nor a mix of them
// (another program changed it since) is left as it is, and so are both
// copies; its record goes.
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
  kKeptOld,   // the write had not begun: the file keeps its old text
  kUndone,    // the new text could not be written (why): the file holds
              // the old one again, the new one stays beside it
  kLeft,      // the file is neither text: it and both copies are left
  kFailed,    // neither text could be written (why): all stays for the
              // next look
  kBusy,      // a writer still holds the file after a long wait
};

struct CutWriteOutcome {
  CutWriteRepair repair = CutWriteRepair::kNone;
  // The file's bytes were no longer its old text when it was found.
  bool touched = false;
  // The name the cut write wrote through, and the copies as the record
  // names them (they stay where the repair is kLeft or kFailed).
  std::filesystem::path file;
  std::filesystem::path old_text;
  std::filesystem::path new_text;
  std::error_code why;
};

// Finishes a cut write of the file the host path names, if any.
CutWriteOutcome repair_cut_write(const std::filesystem::path& host);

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
  kOverwrite,      // at an offset of the write over the file
  kFileWhole,      // the file holds the new text, synced
  kRecordRemoved,  // the record gone, the copies still there
};
void set_cut_write_step_hook(std::function<void(CutWriteStep, std::uint64_t)> hook);

}  // namespace platform
