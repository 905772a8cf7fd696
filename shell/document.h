#pragma once
// The document: no data of its own (the model lives in the view's XView),
// only the path under which the frame shows the model. Its open step is
// where File Open, the recent files, the command line and dropped files
// arrive.

#include <string>

class KobuApp;

class Document {
 public:
  explicit Document(KobuApp& app) : app_(app) {}

  // Empties the path; 1.
  int OnNewDocument();
  // 1 when the file became the current model; 0 when it was pasted,
  // inserted or could not be opened.
  int OnOpenDocument(const std::string& path);

  const std::string& path() const { return path_; }
  void SetPath(const std::string& path) { path_ = path; }

 private:
  KobuApp& app_;
  std::string path_;
};

class XView;
// Reads the model as the current one and shows it: the stored eye when the
// file names one, else the whole model in view. 1 when the file was read.
int OpenModelAndShow(XView& view, const std::string& path);
