#pragma once
// The goods browser's preview form: the read-limit box, the button that
// opens the tree at its current folder, the drag handle in the top-left
// corner and the preview's 3D window below them.

#include <QWidget>

#include <functional>
#include <string>

#include "platform/window/window.h"

class QLineEdit;
class QPushButton;
class QLabel;
class PreviewPane;

class CselebXview : public QWidget {
 public:
  static constexpr double kEyeDistance = 100000;
  static constexpr int kHandleSize = 30;

  CselebXview(std::function<void()> open_last_folder, std::function<platform::WindowHandle()> drop_target,
              QWidget* parent = nullptr);

  // The file becomes the previewed one and is shown.
  void ShowFile(const std::string& path);
  const std::string& previewed_path() const { return path_; }

  int read_limit() const;
  void set_read_limit(int limit);
  // The box's text into the read limit: a value below -1 becomes -1;
  // text that is no integer is refused with a message and changes nothing.
  bool ReadLimitFromBox();

  PreviewPane& preview() const { return *preview_; }
  QLineEdit& limit_box() const { return *limit_box_; }
  QPushButton& open_last_button() const { return *open_last_; }
  QLabel& handle() const { return *handle_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::function<platform::WindowHandle()> drop_target_;
  std::string path_;
  PreviewPane* preview_ = nullptr;
  QLabel* handle_ = nullptr;
  QLineEdit* limit_box_ = nullptr;
  QPushButton* open_last_ = nullptr;
};
