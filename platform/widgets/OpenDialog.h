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
  void SetFileName(const QString& name);
  // The name as the file system spells it, which is what opens the file: a
  // name that is not valid UTF-8 keeps its bytes here even where FileName()
  // can only show a replacement character.
  const std::string& NativeFileName() const { return native_file_name_; }
  void SetNativeFileName(const std::string& bytes);

 private:
  QWidget* owner_;
  QString file_name_;
  std::string native_file_name_;
};

}  // namespace widgets
