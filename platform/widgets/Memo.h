#pragma once

#include <QPlainTextEdit>
#include <string>

namespace widgets {

// The text view: plain, editable, rows never wrapped, both scroll bars shown.
class TMemo : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent = nullptr);

  void Clear() { clear(); }
  // Replaces the text with `utf8_lines` in one batch, so the view redraws once.
  void SetLines(const std::string& utf8_lines);
};

}  // namespace widgets
