#include "platform/widgets/OpenDialog.h"

#include <QFile>
#include <QFileDialog>

namespace widgets {

bool TOpenDialog::Execute() {
  QFileDialog dialog(owner_);
  dialog.setObjectName("OpenDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
  // Qt's own dialog everywhere, so it behaves the same on every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setSizeGripEnabled(true);
  if (!file_name_.isEmpty()) dialog.selectFile(file_name_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  SetFileName(dialog.selectedFiles().constFirst());
  return true;
}

void TOpenDialog::SetFileName(const QString& name) {
  file_name_ = name;
  native_file_name_ = QFile::encodeName(name).toStdString();
}

void TOpenDialog::SetNativeFileName(const std::string& bytes) {
  native_file_name_ = bytes;
  file_name_ = QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace widgets
