// What copying from the text view puts on the clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "platform/widgets/Memo.h"

namespace {

// Text with every character Qt's plain-text copy rewrites: a no-break
// space, a line separator, and paragraphs (rows) of the two glyphs.
const QString kText = QString::fromUtf8("國一國\n一\u00A0國\u2028一\n國國一");

struct CopyCase {
  const char* what;
  int start;
  int end;
};

class MemoCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(MemoCopy, OffersPlainTextOnlyAndTheTextQtWouldCopy) {
  widgets::TMemo memo;
  memo.setPlainText(kText);
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(GetParam().start);
  cursor.setPosition(GetParam().end < 0 ? static_cast<int>(kText.size()) : GetParam().end,
                     QTextCursor::KeepAnchor);
  memo.setTextCursor(cursor);
  // Qt's own plain text for the selection, as its rich copy would give it.
  const QString expected = QTextDocumentFragment(cursor).toPlainText();

  QGuiApplication::clipboard()->clear();
  memo.copy();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->formats(), QStringList{"text/plain"});
  EXPECT_EQ(data->text(), expected);
}

INSTANTIATE_TEST_SUITE_P(Selections, MemoCopy,
                         ::testing::Values(CopyCase{"all", 0, -1}, CopyCase{"across rows", 2, 9},
                                           CopyCase{"inside a row", 5, 7},
                                           CopyCase{"ending at a row's end", 0, 4}),
                         [](const auto& param_info) {
                           std::string name = param_info.param.what;
                           for (char& c : name) c = c == ' ' || c == '\'' ? '_' : c;
                           return name;
                         });

}  // namespace
