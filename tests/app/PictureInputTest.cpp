// Pictures from anywhere in the window: pasted, or dropped in any format on
// any part of it; the dialog stays with BMP files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DropFile.h"
#include "ModalDriver.h"
#include "app/Unit1.h"

namespace {

namespace fs = std::filesystem;

// Every sample path starts from this build-time directory; kQrBmp is the picture most tests
// convert, 25 modules of 3 px making the 75 × 75 size they check Image1 against.
const std::string kSamples = TESSARIN_SAMPLES_DIR;
const std::string kQrBmp = kSamples + "/bmp/im-1.bmp";  // qrencode's TESSARIN, 25 modules of 3 px

// Reads the reference text whole and in binary, so its line endings are compared byte for byte
// with what Memo1 holds.
std::string QrencodeText() {
  std::ifstream in(kSamples + "/qr-tessarin.utf8.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets a fresh form, shown and exposed, and a clipboard cleared first so nothing an
// earlier test left there can be pasted.
class PictureInputTest : public testing::Test {
 protected:
  void SetUp() override {
    QGuiApplication::clipboard()->clear();
    form_ = std::make_unique<TForm1>();
    form_->JudgeConversionWork = nullptr;  // the text with no check after it
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // A count of 25 matches kQrBmp's modules, one cell a module, which is what makes the generated
    // text equal the reference text.
    form_->Edit1->setText("25");
  }

  // "Gen Text Code", and the text it writes.
  std::string Generated() {
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    return form_->Memo1->toPlainText().toStdString();
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(PictureInputTest, PastedPictureShowsWithItsGridAndConverts) {
  QImage image(QString::fromStdString(kQrBmp));
  ASSERT_FALSE(image.isNull());
  QGuiApplication::clipboard()->setImage(image);
  // Focus sits on a button, not a text field, so Ctrl+V goes to the window's picture paste instead
  // of a widget's own text paste.
  form_->Button1->setFocus();
  QTest::keyClick(form_->Button1, Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(form_->Image1->HasCanvas());
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  // Pixel (0, 0) of the shown canvas is red from the grid drawn over the picture, yet the
  // conversion still gives the reference text.
  EXPECT_TRUE(form_->Image1->Canvas().Shown().Pixel(0, 0) == graphics::clRed) << "the grid";
  EXPECT_EQ(Generated(), QrencodeText());
}

TEST_F(PictureInputTest, ThePictureAreaOffersPasteInItsContextMenu) {
  for (QWidget* area :
       {static_cast<QWidget*>(form_->Panel1), static_cast<QWidget*>(form_->Image1)}) {
    // Both the panel and the image inside it carry the single paste action, so a right click on
    // either shows it.
    EXPECT_EQ(area->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(area->actions().size(), 1);
    EXPECT_EQ(area->actions().front()->text(), "Paste Picture");
  }
}

TEST_F(PictureInputTest, TextPastedIntoTheTextFieldsIsStillText) {
  QGuiApplication::clipboard()->setText("pasted");
  form_->Memo1->setPlainText("");
  form_->Memo1->setFocus();
  QTest::keyClick(form_->Memo1, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form_->Memo1->toPlainText(), "pasted");
  form_->Edit1->clear();
  form_->Edit1->setFocus();
  QTest::keyClick(form_->Edit1, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form_->Edit1->text(), "pasted");
  EXPECT_FALSE(form_->Image1->HasCanvas());
}

TEST_F(PictureInputTest, AClipboardWithoutAPictureSaysSoAndChangesNothing) {
  // One form serves both passes, first with the clipboard SetUp cleared and then with plain text;
  // either way the window answers in OpenVerdictLabel rather than with a modal box.
  for (bool with_text : {false, true}) {
    SCOPED_TRACE(with_text ? "text" : "empty");
    if (with_text) QGuiApplication::clipboard()->setText("no picture here");
    form_->PastePictureAction.trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog opens";
    EXPECT_EQ(form_->OpenVerdictLabel->text(), "The clipboard holds no picture to paste");
    EXPECT_FALSE(form_->Image1->HasCanvas());
  }
}

TEST_F(PictureInputTest, ACopiedFileIsPastedAsTheFile) {
  // QClipboard::setMimeData takes ownership of data, so it is not deleted here; only a file URL is
  // offered, and the file is read from disk.
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(kQrBmp))});
  QGuiApplication::clipboard()->setMimeData(data);
  form_->PastePictureAction.trigger();
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  EXPECT_EQ(Generated(), QrencodeText());
}

TEST_F(PictureInputTest, DroppedPicturesOfEveryFormatOpen) {
  // The second path steps up through '..' before reaching the scan folder, so a name that is not
  // normalised must still open.
  for (const char* sample : {"/picture/qr-lossless.webp", "/png/../scan/tessarin-qr.png"}) {
    SCOPED_TRACE(sample);
    form_->Memo1->clear();
    EXPECT_TRUE(DropFile(form_.get(), kSamples + sample));
    EXPECT_EQ(Generated(), QrencodeText());
  }
  // A photo has no exactly black pixel, but it opens and shows.
  EXPECT_TRUE(DropFile(form_.get(), kSamples + "/picture/qr-grey.jpg"));
  EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
}

TEST_F(PictureInputTest, TheDialogStaysWithBmpFiles) {
  QString said;
  // Clicking Button1 blocks in the file dialog; this driver answers it by typing the WebP path
  // into its file name field and pressing Return, and the box driver records what is then said.
  ModalDriver<QFileDialog> dialog([](QFileDialog* modal) {
    auto* name = modal->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(kSamples + "/picture/qr-lossless.webp"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  ModalDriver<QMessageBox> box([&said](QMessageBox* modal) {
    said = modal->text();
    modal->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(said, "Bitmap image is not valid.");
  EXPECT_FALSE(form_->Image1->HasCanvas());
}

// Names as file managers send them: spaces as %20, other bytes escaped, and
// this machine named "localhost".
TEST_F(PictureInputTest, DroppedNamesOpenAsTheFileSystemSpellsThem) {
  // The process id keeps concurrent runs apart, and the spaces in the folder's own name must be
  // escaped in every URL too.
  const fs::path folder =
      fs::temp_directory_path() /
      ("tessarin drop test " + std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(folder);
  // A space becomes %20, a percent sign %25, and the accented and Chinese characters
  // percent-escaped UTF-8 bytes.
  for (const char* name : {"with space.bmp", "100%.bmp", "écran 二.bmp"}) {
    SCOPED_TRACE(name);
    const fs::path path = folder / fs::u8path(name);
    fs::copy_file(kQrBmp, path, fs::copy_options::overwrite_existing);
    form_->Memo1->clear();
    // Any message box fails the test with its text and is dismissed, so a failed open cannot leave
    // the test waiting.
    ModalDriver<QMessageBox> no_box([](QMessageBox* modal) {
      ADD_FAILURE() << modal->text().toStdString();
      modal->button(QMessageBox::Ok)->click();
    });
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.string()));
    EXPECT_TRUE(DropUrl(form_.get(), url));
    EXPECT_EQ(Generated(), QrencodeText()) << url.toString(QUrl::FullyEncoded).toStdString();
    form_->Memo1->clear();
    QUrl on_localhost = url;
    on_localhost.setHost("localhost");
    EXPECT_TRUE(DropUrl(form_.get(), on_localhost));
    EXPECT_EQ(Generated(), QrencodeText()) << on_localhost.toString().toStdString();
  }
  fs::remove_all(folder);
}

// Dragged with its name as text too, as file managers offer it: dropped on a
// text field, the file opens and no name is typed in.
TEST_F(PictureInputTest, AFileDroppedOnATextFieldOpensInsteadOfTyping) {
  // For Memo1 the events go to its viewport, the widget that receives drags in a scroll area;
  // Edit1 gets them itself.
  for (QWidget* field :
       {static_cast<QWidget*>(form_->Memo1->viewport()), static_cast<QWidget*>(form_->Edit1)}) {
    form_->Memo1->setPlainText("kept");
    form_->Edit1->setText("25");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(kQrBmp))});
    // The URL and its path as text travel together, so a field that took the text would type the
    // path in.
    data.setText(QString::fromStdString(kQrBmp));
    // Enter is sent before the drop, as in a real drag; the stack-held QMimeData outlives both
    // synchronous sends.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    EXPECT_EQ(form_->Memo1->toPlainText(), "kept");
    EXPECT_EQ(form_->Edit1->text(), "25");
    EXPECT_EQ(form_->Image1->size(), QSize(75, 75));
  }
}

// A screen reader tells every control apart by its name, and says what it
// does; the captions double as the names of the buttons.
TEST_F(PictureInputTest, EveryControlHasItsOwnAccessibleName) {
  QStringList names;
  for (QWidget* control : std::initializer_list<QWidget*>{
           form_->Panel1, form_->Image1, form_->Button1, form_->Memo1, form_->Edit1, form_->Button2,
           form_->OpenVerdictLabel, form_->OpenActionLabel, form_->CheckVerdictLabel,
           form_->PastedVerdictLabel}) {
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_FALSE(control->accessibleName().isEmpty());
    EXPECT_FALSE(control->accessibleDescription().isEmpty());
    EXPECT_FALSE(names.contains(control->accessibleName()));
    names << control->accessibleName();
  }
  EXPECT_EQ(form_->Button1->accessibleName(), form_->Button1->text());
  EXPECT_EQ(form_->Button2->accessibleName(), form_->Button2->text());
}

}  // namespace
