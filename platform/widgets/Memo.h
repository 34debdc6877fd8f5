#pragma once

#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <string>

namespace widgets {

// The text view: plain, editable, rows never wrapped, both scroll bars shown.
class TMemo : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent = nullptr);

  void Clear() { clear(); }
  // Replaces the text with `utf8_lines` in one batch, so the view redraws once.
  void SetLines(const std::string& utf8_lines);

 protected:
  // Copying and dragging offer plain text only: the view holds no formatting,
  // and the rich forms Qt would build beside it (HTML, OpenDocument) take
  // seconds for a large text picture.
  QMimeData* createMimeDataFromSelection() const override;
};

// The selection's text as Qt's own plain-text copy gives it: line and
// paragraph separators (and frame marks) as LF, no-break spaces as spaces.
QString PlainTextOfSelection(const QTextCursor& cursor);

}  // namespace widgets
