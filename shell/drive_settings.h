#pragma once
// Drive letters and network shares that stored paths name, mapped to
// folders of this machine by the settings' [drives] section:
//   S=/srv/share            (also "S:")
//   \\server\share=/mnt/server-share
// A folder is everything after the first "=" of its line, so its name may
// hold "=". The section is only read; the settings are written back with
// its lines as they were.

class Cinirw;

// Enters every mapping of the section of the settings just read (whose
// sections live in the shared table) into the process-wide path map; a
// relative folder is taken against the program folder. Keys that name
// neither a letter nor a share are passed over with a console line.
void load_drive_map(const Cinirw& settings);
