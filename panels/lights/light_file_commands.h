#pragma once
// The light window's four file buttons: the file dialog starting in the
// last light folder, then the read or write. A read redraws and refreshes
// the form and marks the model; the folder of a file read or written
// becomes the last light folder; a failure is told with the file's name.

class LightForm;

enum class LightFileKind { kLight, kBackColour };

// True when a file was read or written.
bool read_light_file_command(LightForm& form, LightFileKind kind);
bool write_light_file_command(LightForm& form, LightFileKind kind);
