#pragma once

#include <QString>
#include <QWidget>
#include <string>

namespace widgets {

// The file-open dialog: no filter, no title of its own, no initial folder,
// resizable; a name of a file that does not exist may be confirmed. It starts
// with the name chosen last time.
class TOpenDialog {
 public:
  explicit TOpenDialog(QWidget* owner) : owner_(owner) {}

  // Shows the dialog modally; true when the user confirmed a name.
  bool Execute();

  const QString& FileName() const { return file_name_; }
  void SetFileName(const QString& name) { file_name_ = name; }

 private:
  QWidget* owner_;
  QString file_name_;
};

}  // namespace widgets
