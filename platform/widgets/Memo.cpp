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

QMimeData* TMemo::createMimeDataFromSelection() const {
  auto* plain = new QMimeData;
  plain->setText(PlainTextOfSelection(textCursor()));
  return plain;
}

QString PlainTextOfSelection(const QTextCursor& cursor) {
  QString text = cursor.selectedText();
  for (QChar& character : text) {
    switch (character.unicode()) {
      case 0xFDD0:  // beginning of a frame
      case 0xFDD1:  // end of a frame
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator:
        character = u'\n';
        break;
      case QChar::Nbsp:
        character = u' ';
        break;
      default:
        break;
    }
  }
  return text;
}

}  // namespace widgets
