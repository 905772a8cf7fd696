#pragma once
// The modal dialogs of the recording and settings commands behind one
// interface: Qt dialogs in the program, scripted answers in tests. Each
// returns true when the dialog closed with OK.

struct AviFormatData;
struct DisplayData;
struct WindowSizeData;
class WindowLayoutForm;

class SettingsDialogs {
 public:
  virtual ~SettingsDialogs() = default;
  virtual bool RunAviFormat(AviFormatData& data) = 0;
  virtual bool RunWindowSize(WindowSizeData& data) = 0;
  virtual bool RunDisplay(DisplayData& data) = 0;
  virtual bool RunWindowLayout(WindowLayoutForm& form) = 0;
};

// The Qt dialogs unless another set was installed.
SettingsDialogs& settings_dialogs();
// nullptr: back to the Qt dialogs.
void set_settings_dialogs(SettingsDialogs* dialogs);
