#include "shell/file_dialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "common/files/path_text.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "shell/program_paths.h"

namespace {

QString to_qt(std::string_view sjis) { return QString::fromStdString(platform::cp932_to_utf8(sjis)); }

bool is_folder(const std::optional<std::filesystem::path>& host) {
  std::error_code error;
  return host && std::filesystem::is_directory(*host, error);
}

// Where the dialog starts: the proposed name in its host folder, or in the
// nearest folder above it that exists, so that taking the proposal as it
// stands writes where the dialog showed.
QString host_proposal(const std::string& stored) {
  if (const auto host = platform::writable_path(stored)) return QString::fromStdString(host->string());
  const path_text::Parts parts = path_text::split(stored);
  const std::filesystem::path name = platform::cp932_to_utf8(parts.stem + parts.ext);
  for (std::string folder = parts.folder; !folder.empty();) {
    if (const auto host = platform::find_path(folder); is_folder(host))
      return QString::fromStdString((*host / name).string());
    std::string above = path_text::split(std::string_view(folder).substr(0, folder.size() - 1)).folder;
    if (above.size() >= folder.size()) break;
    folder = std::move(above);
  }
  // No folder of it is here (a drive of another machine): the default one.
  const auto fallback = platform::find_path(default_data_folder());
  return QString::fromStdString(((is_folder(fallback) ? *fallback : std::filesystem::path("/")) / name).string());
}

std::string default_ext_of(const std::string& path, const std::string& ext) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + ext;
}

// Qt's dialog reads a typed name holding a double quote as a list of
// quoted names and takes another file than the one typed. No file name
// here holds one (a model's names are Windows names): such a name is told
// and the dialog stays for another.
class NameDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void accept() override {
    const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (typed != nullptr && typed->text().contains(u'"')) {
      platform::message_box(platform::utf8_to_cp932("ファイル名に「\"」は使えません。\r\n" + typed->text().toStdString()),
                            platform::utf8_to_cp932("ＫＯＢＵ"));
      return;
    }
    QFileDialog::accept();
  }
};

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> open_file(const FileDialogRequest& request) override {
    return run(request, QFileDialog::AcceptOpen);
  }
  std::optional<std::string> save_file(const FileDialogRequest& request) override {
    return run(request, QFileDialog::AcceptSave);
  }

 private:
  std::optional<std::string> run(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    NameDialog dialog(nullptr, QString(), host_proposal(request.proposed),
                       QString::fromStdString(qt_name_filters(platform::cp932_to_utf8(request.filter))));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!request.default_ext.empty()) dialog.setDefaultSuffix(to_qt(request.default_ext.substr(1)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const std::string chosen = stored_path(dialog.selectedFiles().front().toStdString());
    return mode == QFileDialog::AcceptSave ? default_ext_of(chosen, request.default_ext) : chosen;
  }
};

FileDialogs* g_installed = nullptr;

}  // namespace

FileDialogs& file_dialogs() {
  static QtFileDialogs qt;
  return g_installed != nullptr ? *g_installed : qt;
}

void set_file_dialogs(FileDialogs* dialogs) { g_installed = dialogs; }

std::string model_file_filter() {
  return platform::utf8_to_cp932("KOBU標準(fig)|*.fig;|暗号化ファイル(peg)|*.peg;|All(*.*)|*.*||");
}

std::string qt_name_filters(std::string_view filter) {
  std::string out;
  while (!filter.empty()) {
    const std::size_t bar = filter.find('|');
    if (bar == 0 || bar == std::string_view::npos) break;
    const std::string_view name = filter.substr(0, bar);
    filter.remove_prefix(bar + 1);
    const std::size_t end = filter.find('|');
    std::string patterns(filter.substr(0, end));
    filter.remove_prefix(end == std::string_view::npos ? filter.size() : end + 1);
    for (char& c : patterns)
      if (c == ';') c = ' ';
    while (!patterns.empty() && patterns.back() == ' ') patterns.pop_back();
    if (!out.empty()) out += ";;";
    out += std::string(name) + " (" + patterns + ")";
  }
  return out;
}
