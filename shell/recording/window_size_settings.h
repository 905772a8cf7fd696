#pragma once
// The window-size dialog between the settings file and the view: filled
// from the file's picture keys and the view, and its result applied by the
// change flags.

class Cinirw;
class XView;
struct ImageFileSettings;
struct WindowSizeData;

WindowSizeData window_size_data(const ImageFileSettings& settings, const XView& view);

// Applies the groups the flags name to the settings (written back by the
// caller) and to the view; a stereo change lays the view's windows out
// again and redraws. True when the window size is to be applied.
bool apply_window_size(const WindowSizeData& data, Cinirw& ini, XView& view);
