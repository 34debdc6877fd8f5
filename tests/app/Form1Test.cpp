/*
 * Drives the TForm1 window through Qt Test, checking its layout, focus order, key handling, error
 * boxes, pictures and text. SetUp builds and shows a fresh form for each test. Modal file dialogs
 * and message boxes are answered by ModalDriver callbacks that are set up before the click or drop
 * that brings them up. Files reach the form through the real dialog, through DropFile's
 * drag-and-drop events, or through OpenGivenFile. The sample picture's 25 modules of 3 pixels are
 * why counts of 25 and sizes of 75 recur.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QRawFont>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "DropFile.h"
#include "ModalDriver.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/widgets/Application.h"

namespace {

const std::string kQrSample = TESSARIN_SAMPLES_DIR "/bmp/im-1.bmp";  // 25 modules of 3 px

// Puts `path` into the dialog's name box, as pasting it would, and presses
// Enter. (Typed key by key, the box's completer takes the dialog from folder
// to folder on every "/", which is not what is under test here.)
void TypeAndConfirm(QLineEdit* name, const QString& path) {
  ASSERT_NE(name, nullptr);
  name->setText(path);
  // Return confirms the dialog with whatever name the box now holds.
  QTest::keyClick(name, Qt::Key_Return);
}

class Form1Test : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->show();
    // Waiting for exposure makes later grabs and clicks act on a drawn window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  // Clicks "Open Image File" and answers the real dialog by typing `path`.
  void OpenThroughDialog(const QString& path) {
    // The driver exists before the click because the click itself brings up the dialog.
    ModalDriver<QFileDialog> driver([path](QFileDialog* dialog) {
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      TypeAndConfirm(name, path);
    });
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // Exactly one dialog must have been answered; none means the click opened nothing.
    EXPECT_EQ(driver.Answered(), 1);
  }

  // Clicks `button` and returns the text of the error box it shows, after
  // checking the box and pressing OK; empty when no box appears.
  QString ErrorBoxAfterClicking(QPushButton* button) {
    QString text;
    ModalDriver<QMessageBox> driver([&text](QMessageBox* box) {
      EXPECT_EQ(box->windowTitle(), kApplicationTitle);  // as start-up set it
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
      // The tests compare against strings without the zero-width spaces.
      text = box->text().remove(QChar(0x200B));  // the wrapping hints aside
      box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(Form1Test, LayoutAsBuilt) {
  // One row for each control: its class, parent, geometry, caption text and font size in pixels.
  struct Row {
    QWidget* widget;
    const std::type_info& type;
    QWidget* parent;
    QRect geometry;
    QString caption;
    int font_pixels;
  };
  TForm1& f = *form_;
  const Row rows[] = {
      {f.Panel1, typeid(widgets::TPanel), &f, {24, 40, 337, 345}, "", 11},
      {f.Label1, typeid(widgets::TLabel), &f, {24, 16, 76, 13}, "QR Code Image", 11},
      {f.Image1, typeid(widgets::TImage), f.Panel1, {0, 0, 305, 305}, "", 11},
      {f.Button1, typeid(widgets::TButton), &f, {24, 392, 113, 25}, "Open Image File", 11},
      {f.Memo1, typeid(widgets::TMemo), &f, {376, 40, 401, 417}, "", 8},
      {f.Label2, typeid(widgets::TLabel), &f, {376, 16, 100, 13}, "QR Code Text Image", 11},
      {f.Label3, typeid(widgets::TLabel), &f, {152, 400, 76, 13}, "NUM OF LINES", 11},
      {f.Edit1, typeid(widgets::TEdit), &f, {240, 392, 49, 21}, "26", 11},
      {f.Button2, typeid(widgets::TButton), &f, {376, 464, 113, 25}, "Gen Text Code", 11},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.widget->objectName().toStdString());
    EXPECT_EQ(typeid(*row.widget), row.type);
    EXPECT_EQ(row.widget->parentWidget(), row.parent);
    EXPECT_TRUE(row.widget->isVisible());
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(row.widget)) caption = label->text();
    if (auto* button = qobject_cast<QPushButton*>(row.widget)) caption = button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(row.widget)) caption = edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(row.widget)) caption = memo->toPlainText();
    EXPECT_EQ(caption, row.caption);
    EXPECT_EQ(row.widget->font().pixelSize(), row.font_pixels);
    EXPECT_EQ(row.widget->font().family(), "MS Sans Serif");
    // Labels are checked more loosely: same position and height, and at least the listed width and
    // their own size hint.
    if (qobject_cast<QLabel*>(row.widget) != nullptr) {
      // Labels keep their place and grow, if need be, to show the whole caption.
      EXPECT_EQ(row.widget->pos(), row.geometry.topLeft());
      EXPECT_EQ(row.widget->height(), row.geometry.height());
      EXPECT_GE(row.widget->width(), row.geometry.width());
      EXPECT_GE(row.widget->width(), row.widget->sizeHint().width());
    } else {
      EXPECT_EQ(row.widget->geometry(), row.geometry);
    }
  }
  EXPECT_EQ(f.windowTitle(), "TESSARIN<TESSARIN>");
  EXPECT_EQ(f.frameGeometry(), QRect(412, 180, 857, 595));  // no frame offscreen
  EXPECT_EQ(f.Panel1->frameShape(), QFrame::Panel);
  EXPECT_EQ(f.Panel1->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(f.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(f.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(f.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(f.Memo1->isReadOnly());
  EXPECT_FALSE(f.Image1->HasCanvas());  // nothing shown before first use
  EXPECT_TRUE(f.OpenDialog1.FileName().isEmpty());

  // Tab order among the controls that take focus.
  QWidget* expected[] = {f.Button1, f.Memo1, f.Edit1, f.Button2, f.Button1};
  // Each step walks the focus chain past widgets that take no focus; the list ends on Button1, so
  // the chain must close into a cycle.
  for (std::size_t i = 0; i + 1 < std::size(expected); ++i) {
    QWidget* next = expected[i]->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    EXPECT_EQ(next, expected[i + 1]) << "after " << expected[i]->objectName().toStdString();
  }
}

TEST_F(Form1Test, TabGoesRoundTheControlsFromEachOne) {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  const std::vector<QWidget*> order = {form_->Button1, form_->Memo1, form_->Edit1, form_->Button2};
  for (std::size_t n = 0; n < order.size(); ++n) {
    // The modulo wraps both ends: for n = 0 the previous control is Button2, and for n = 3 the
    // next is Button1.
    QWidget* next = order[(n + 1) % order.size()];
    QWidget* previous = order[(n + order.size() - 1) % order.size()];
    order[n]->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(order[n], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << "Tab from control " << n;
    order[n]->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(order[n], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), previous) << "Shift+Tab from control " << n;
  }
  // Tab inside the memo moved focus instead of typing a tab character.
  EXPECT_FALSE(form_->Memo1->toPlainText().contains('\t'));
}

TEST_F(Form1Test, EnterPressesTheFocusedButton) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    ModalDriver<QFileDialog> cancel([](QFileDialog* dialog) { dialog->reject(); });
    form_->Button1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form_->Button1, key);
    EXPECT_EQ(cancel.Answered(), 1) << "key " << key;

    // With "abc" in the count field, Button2 raises an error box, which shows that the key really
    // pressed it.
    form_->Edit1->setText("abc");
    QString text;
    ModalDriver<QMessageBox> box([&text](QMessageBox* message) {
      text = message->text().remove(QChar(0x200B));
      message->button(QMessageBox::Ok)->click();
    });
    form_->Button2->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form_->Button2, key);
    EXPECT_EQ(text, "'abc' is not a valid integer value.") << "key " << key;
  }
}

TEST_F(Form1Test, FailingFirstCommandLeavesThePanelsFace) {
  // One pixel near the panel's corner tells whether anything was drawn over its face.
  auto shown = [this] { return form_->Panel1->grab().toImage().pixelColor(10, 10); };
  const QColor face = shown();
  ASSERT_NE(face, QColor(Qt::white));
  const std::string missing = testing::TempDir() + "no-such-picture.bmp";
  const std::string not_a_picture = TESSARIN_SAMPLES_DIR "/qr-tessarin.utf8.txt";
  struct Case {
    const char* count;
    std::string file;  // dropped, as if chosen; none: "Gen Text Code" is clicked
  };
  // Each case must fail without painting the panel: bad counts through Gen Text Code, and a bad
  // count, a missing file or a non-picture through a drop.
  for (const Case& row :
       {Case{"abc", ""}, Case{"0", ""}, Case{"-6", ""}, Case{"100000", ""}, Case{"-3", ""},
        Case{"abc", kQrSample}, Case{"26", missing}, Case{"26", not_a_picture}}) {
    form_->Edit1->setText(row.count);
    ModalDriver<QMessageBox> box(
        [](QMessageBox* message) { message->button(QMessageBox::Ok)->click(); });
    if (row.file.empty()) {
      QTest::mouseClick(form_->Button2, Qt::LeftButton);
    } else {
      DropFile(form_.get(), row.file);
    }
    // A count of -3 is the one failure that shows no box.
    EXPECT_EQ(box.Answered(), std::string(row.count) == "-3" ? 0 : 1) << row.count;
    EXPECT_EQ(shown(), face) << "count " << row.count << ", file '" << row.file << "'";
    EXPECT_FALSE(form_->Image1->HasCanvas());
  }
  // The closing control case shows that a good count does paint the panel, so the loop's checks
  // could have failed.
  form_->Edit1->setText("25");
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  EXPECT_EQ(shown(), QColor(Qt::white)) << "sampling ran: the blank square shows";
}

// The test main gives the window tests a home folder of their own
// (TESSARIN_TEST_HOME).
TEST_F(Form1Test, DialogReadsAndWritesNoSettingsFile) {
  const QString home = qEnvironmentVariable("TESSARIN_TEST_HOME");
  // Outside CTest the home folder may be the user's own, so the check is skipped.
  if (home.isEmpty()) GTEST_SKIP() << "run through CTest, with its own home folder";
  {
    ModalDriver<QFileDialog> cancel([](QFileDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    ASSERT_EQ(cancel.Answered(), 1);
  }
  // Destroying the form before the scan means settings written at destruction are caught too.
  form_.reset();  // the dialog and the form are gone: anything to save is saved
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.toStdString())) {
    if (entry.is_regular_file()) written.push_back(entry.path().string());
  }
  EXPECT_TRUE(written.empty()) << testing::PrintToString(written);
}

// Also run with QT_SCALE_FACTOR 1.5 and 2 (see tests/CMakeLists.txt).
TEST_F(Form1Test, PictureIsOneToOneWithDevicePixels) {
  form_->Edit1->setText("25");
  DropFile(form_.get(), kQrSample);
  // What the image control shows, as a bitmap, is the reference for the grabbed pixels.
  const graphics::TBitmap expected = form_->Image1->Canvas().Shown();
  ASSERT_EQ(expected.Width(), 75);

  const qreal ratio = form_->devicePixelRatioF();
  const QImage shown = form_->Image1->grab().toImage();
  ASSERT_GE(shown.width(), expected.Width()) << "ratio " << ratio;
  int wrong = 0;
  // At a ratio above 1 the grab holds device pixels, so matching the top-left 75 by 75 shows the
  // picture is drawn unscaled in device pixels.
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const graphics::TColor want = expected.Pixel(x, y);
      wrong += shown.pixelColor(x, y) != QColor(want.red, want.green, want.blue);
    }
  }
  EXPECT_EQ(wrong, 0) << "device pixels unlike the picture's, at ratio " << ratio;
  // The window stays on the screen: inside it where it fits, else from its
  // top-left corner.
  const QRect available = form_->screen()->availableGeometry();
  const QRect frame = form_->frameGeometry();
  if (frame.width() <= available.width()) {
    EXPECT_GE(frame.left(), available.left()) << "ratio " << ratio;
    EXPECT_LE(frame.right(), available.right()) << "ratio " << ratio;
  } else {
    EXPECT_EQ(frame.left(), available.left()) << "ratio " << ratio;
  }
  if (frame.height() <= available.height()) {
    EXPECT_GE(frame.top(), available.top()) << "ratio " << ratio;
    EXPECT_LE(frame.bottom(), available.bottom()) << "ratio " << ratio;
  } else {
    EXPECT_EQ(frame.top(), available.top()) << "ratio " << ratio;
  }
}

TEST_F(Form1Test, DroppedFileWhoseNameIsNotUtf8Opens) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "names";
  std::filesystem::create_directories(folder);
  // The bytes 0xFF 0xFE cannot occur in UTF-8.
  const std::string name = folder.string() + "/qr-\xff\xfe.bmp";  // not UTF-8
  std::filesystem::copy_file(kQrSample, name, std::filesystem::copy_options::overwrite_existing);
  form_->Edit1->setText("25");
  QString error;
  ModalDriver<QMessageBox> box([&error](QMessageBox* message) {
    error = message->text().remove(QChar(0x200B));
    message->button(QMessageBox::Ok)->click();
  });
  // Percent-encoding carries the raw bytes through the URL; "/" is left as it is so the path keeps
  // its folders.
  EXPECT_TRUE(DropUrl(
      form_.get(),
      QUrl::fromEncoded("file://" + QByteArray::fromStdString(name).toPercentEncoding("/"))));
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  // The native name gives back the exact bytes, not a converted string.
  EXPECT_EQ(form_->OpenDialog1.NativeFileName(), name);
  std::filesystem::remove_all(folder);
}

TEST_F(Form1Test, LongFileNameInTheErrorBoxWrapsAndStaysOnScreen) {
  // One name of 248 characters: no space, no slash, nowhere to wrap.
  const std::string name = testing::TempDir() + std::string(240, 'n') + "-end.bmp";
  form_->Edit1->setText("25");
  form_->OpenDialog1.SetFileName(QString::fromStdString(name));
  QString text;
  QRect box_frame;
  bool fits = false;
  ModalDriver<QMessageBox> box([&](QMessageBox* message) {
    text = message->text().remove(QChar(0x200B));
    box_frame = message->frameGeometry();
    // The whole text fits its label: wrapped, not cut at the box's edge.
    auto* label = message->findChild<QLabel*>("qt_msgbox_label");
    // (A word wider than the label would make its minimum wider too.)
    fits = label != nullptr && label->minimumSizeHint().width() <= label->width() &&
           label->heightForWidth(label->width()) <= label->height();
    message->button(QMessageBox::Ok)->click();
  });
  DropFile(form_.get(), name);

  // The whole name appears, unshortened, in the message.
  EXPECT_EQ(text.toStdString(), "Cannot open file \"" + name + "\". No such file or directory.");
  EXPECT_TRUE(form_->screen()->availableGeometry().contains(box_frame))
      << "box at " << box_frame.x() << ", " << box_frame.y() << ", " << box_frame.width()
      << " wide";
  EXPECT_TRUE(fits);
}

TEST_F(Form1Test, TextViewFontShowsBothCharacters) {
  QFont font = form_->Memo1->font();
  QStringList families = font.families();
  families += QFont::substitutes(font.family());
  bool found = false;
  for (const QString& family : families) {
    // Only installed families count; for each, the raw font is asked whether it has both U+570B
    // and U+4E00, the characters of the text view's dark and light modules.
    if (!QFontDatabase::hasFamily(family)) continue;
    QRawFont raw = QRawFont::fromFont(QFont(family), QFontDatabase::SimplifiedChinese);
    if (raw.supportsCharacter(0x570B) && raw.supportsCharacter(0x4E00)) found = true;
  }
  EXPECT_TRUE(found) << "no installed font of " << families.join(", ").toStdString()
                     << " has both characters";
}

TEST_F(Form1Test, OpenAndGenerateThroughTheRealDialog) {
  form_->Edit1->setText("25");
  OpenThroughDialog(QString::fromStdString(kQrSample));
  EXPECT_EQ(form_->OpenDialog1.FileName().toStdString(), kQrSample);
  ASSERT_TRUE(form_->Image1->HasCanvas());
  // The 25-module sample at 3 pixels a module is 75 pixels wide, and the control is sized to it at
  // the panel's corner.
  EXPECT_EQ(form_->Image1->Canvas().Width(), 75);
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  EXPECT_EQ(form_->Image1->pos(), QPoint(0, 0));

  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // qrencode's own drawing of the code, not our conversion of it.
  std::ifstream expected_file(TESSARIN_SAMPLES_DIR "/qr-tessarin.utf8.txt", std::ios::binary);
  // The whole file is read as bytes and compared with the memo's text exactly, line ends included.
  const std::string expected(std::istreambuf_iterator<char>(expected_file), {});
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(form_->Memo1->toPlainText().toStdString(), expected);

  // The dialog opens on the name chosen last time.
  ModalDriver<QFileDialog> cancel([](QFileDialog* dialog) {
    // The dialog remembers the last name chosen.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), "im-1.bmp");
    dialog->reject();
  });
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(cancel.Answered(), 1);
}

TEST_F(Form1Test, GenerateBeforeAnyPictureGivesTheBlankSquare) {
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  ASSERT_TRUE(form_->Image1->HasCanvas());
  EXPECT_EQ(form_->Image1->size(), QSize(305, 305));
  // With no picture, the default count of 26 gives 26 rows of 26 light characters, each row ended
  // by a newline.
  QString light_row = QString(26, QChar(0x4E00)) + "\n";
  EXPECT_EQ(form_->Memo1->toPlainText(), light_row.repeated(26));
}

TEST_F(Form1Test, ErrorBoxesAndTheWindowGoesOn) {
  form_->Memo1->setPlainText("kept");
  form_->Edit1->setText("abc");
  EXPECT_EQ(ErrorBoxAfterClicking(form_->Button2), "'abc' is not a valid integer value.");
  EXPECT_EQ(form_->Memo1->toPlainText(), "kept");

  // Zero and negative counts give different errors, and neither touches the memo.
  form_->Edit1->setText("0");
  EXPECT_EQ(ErrorBoxAfterClicking(form_->Button2), "Floating point division by zero.");
  form_->Edit1->setText("-6");
  EXPECT_EQ(ErrorBoxAfterClicking(form_->Button2), "Range check error.");
  EXPECT_EQ(form_->Memo1->toPlainText(), "kept");

  form_->Edit1->setText("-3");
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // A count of -3 clears the memo without an error box.
  EXPECT_EQ(form_->Memo1->toPlainText(), "");

  form_->Edit1->setText("26");
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // A count of 26 gives 26 lines, each ended by a newline.
  EXPECT_EQ(form_->Memo1->toPlainText().count('\n'), 26);
}

TEST_F(Form1Test, FileNamesAreShownAsPlainText) {
  // The name holds markup; shown as plain text, the tags must appear as they are.
  QString name = QDir::temp().filePath("<b>x</b>.bmp");
  QString text;
  ModalDriver<QFileDialog> dialog([&](QFileDialog* modal) {
    TypeAndConfirm(modal->findChild<QLineEdit*>("fileNameEdit"), name);
  });
  ModalDriver<QMessageBox> box([&](QMessageBox* modal) {
    text = modal->text();
    EXPECT_EQ(modal->textFormat(), Qt::PlainText);
    modal->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(text, "Cannot open file \"" + name + "\". No such file or directory.");
}

TEST_F(Form1Test, CancellingTheDialogReadsNoCount) {
  // "abc" would raise an error box if the count were read; cancelling must not read it.
  form_->Edit1->setText("abc");
  ModalDriver<QFileDialog> cancel([](QFileDialog* dialog) { dialog->reject(); });
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(cancel.Answered(), 1);
  // No error box follows: the click has returned with nothing else modal.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(form_->Image1->HasCanvas());
}

TEST_F(Form1Test, ZeroCountShowsThePictureWithoutGrid) {
  form_->Edit1->setText("0");
  QString text;
  ModalDriver<QFileDialog> dialog_driver([&](QFileDialog* dialog) {
    TypeAndConfirm(dialog->findChild<QLineEdit*>("fileNameEdit"),
                   QString::fromStdString(kQrSample));
  });
  ModalDriver<QMessageBox> box([&](QMessageBox* message) {
    text = message->text().remove(QChar(0x200B));
    message->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(text, "Floating point division by zero.");
  // The division error comes after loading: the picture is still shown at its own 75 pixels.
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
}

// A count whose table does not fit the program's memory budget: its grid
// still draws (the lines are clipped to the picture), and Gen Text Code fails
// before the text view is touched.
TEST_F(Form1Test, CountsPastTheBudgetDrawAndFailCleanly) {
  // The smallest count whose (N + 5)^2 cells of 4 bytes exceed the budget.
  const double limit = static_cast<double>(rtl::ProcessBudget().Limit());
  // The count starts just below the answer and rises: a limit of 4,000,000 starts at 994, and
  // since 1000 squared times 4 still fits but 1001 squared times 4 does not, it ends at 996.
  std::int64_t count = static_cast<std::int64_t>(std::sqrt(limit / 4)) - 6;
  while (static_cast<double>(count + 5) * static_cast<double>(count + 5) * 4 <= limit) ++count;
  ASSERT_LT(count + 5, 536870912) << "a count this large is a range error instead";
  // Loading still works at this count, and only Gen Text Code runs out of memory.
  form_->Edit1->setText(QString::number(count));
  OpenThroughDialog(QString::fromStdString(kQrSample));
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  form_->Memo1->setPlainText("kept");
  EXPECT_EQ(ErrorBoxAfterClicking(form_->Button2), "Out of memory.");
  // The largest int is refused as a range error, before any memory is asked for.
  form_->Edit1->setText("2147483647");
  EXPECT_EQ(ErrorBoxAfterClicking(form_->Button2), "Range check error.");
  EXPECT_EQ(form_->Memo1->toPlainText(), "kept");
}

TEST_F(Form1Test, FileGivenAtStartLoadsAsIfChosen) {
  // A file given at start loads with the count field unchanged.
  form_->OpenGivenFile(kQrSample);  // "tessarin FILE", with the count field's 26
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  EXPECT_EQ(form_->OpenDialog1.FileName().toStdString(), kQrSample);
}

TEST_F(Form1Test, DroppedFileLoadsAsIfChosen) {
  form_->Edit1->setText("25");
  // DropFile returns whether the drag-enter was accepted, so this also checks that the window
  // takes file drops.
  EXPECT_TRUE(DropFile(form_.get(), kQrSample));
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  EXPECT_EQ(form_->OpenDialog1.FileName().toStdString(), kQrSample);
}

}  // namespace
