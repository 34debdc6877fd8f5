#include "platform/widgets/Memo.h"

namespace widgets {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab and Shift+Tab go round the window's controls; the text picture never
  // holds a tab.
  setTabChangesFocus(true);
}

void TMemo::SetLines(const std::string& utf8_lines) {
  setPlainText(QString::fromUtf8(utf8_lines.data(), static_cast<qsizetype>(utf8_lines.size())));
}

}  // namespace widgets
