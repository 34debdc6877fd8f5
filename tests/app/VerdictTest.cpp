// The verdict lines: what the window says about the code in a picture and
// about the text picture it writes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>

#include "DropFile.h"
#include "ModalDriver.h"
#include "app/Unit1.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/rtl/FileAccess.h"
#include "scan/QrVersion.h"
#include "tests/scan/QrencodeOracle.h"

namespace {

const std::string kScanSamples = TESSARIN_SAMPLES_DIR "/scan/";

class VerdictTest : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }

  // Loads `path` as a dropped file does, which is as if it had been chosen.
  void Open(const std::string& path, const char* count) {
    form_->Edit1->setText(count);
    DropFile(form_.get(), path);
  }

  // Waits until `label` says something, and returns it. The lines come with
  // the rendered verdict, which decodes the text from three distances with
  // three decoders: on a busy two-core machine a large code's takes seconds.
  static QString Said(QLabel* label) {
    if (!QTest::qWaitFor([label] { return !label->text().isEmpty(); }, 60000)) return {};
    // (Without the zero-width spaces that let a long run wrap.)
    return label->toolTip().isEmpty() ? label->text().remove(QChar(0x200B)) : label->toolTip();
  }

  // The same, for a line that must fit its place whole.
  static QString SaidInFull(QLabel* label) {
    const QString said = Said(label);
    EXPECT_TRUE(label->toolTip().isEmpty()) << "cut short: " << label->text().toStdString();
    return said;
  }

  void Generate() { QTest::mouseClick(form_->Button2, Qt::LeftButton); }

  std::unique_ptr<TForm1> form_;
};

// "Use N" loads the picture that is shown, whatever failed to load since.
TEST_F(VerdictTest, UseCountReloadsThePictureShown) {
  Open(kScanSamples + "quiet-zone.bmp", "26");
  ASSERT_TRUE(Said(form_->OpenVerdictLabel).contains("31 lines up"));
  const QSize shown = form_->Image1->size();
  const std::string other = TESSARIN_SAMPLES_DIR "/bmp/im-1.bmp";
  const std::string broken = TESSARIN_SAMPLES_DIR "/qr-tessarin.utf8.txt";
  for (const auto& [count, file] : {std::pair{"abc", other}, std::pair{"26", broken}}) {
    ModalDriver<QMessageBox> box(
        [](QMessageBox* modal) { modal->button(QMessageBox::Ok)->click(); });
    Open(file, count);
    EXPECT_EQ(box.Answered(), 1) << file;
  }
  ModalDriver<QMessageBox> no_box([](QMessageBox* modal) {
    ADD_FAILURE() << modal->text().toStdString();
    modal->button(QMessageBox::Ok)->click();
  });
  emit form_->OpenActionLabel->linkActivated("use-count");
  EXPECT_EQ(form_->Edit1->text(), "31");
  EXPECT_EQ(form_->Image1->size(), shown);
  EXPECT_EQ(SaidInFull(form_->OpenVerdictLabel),
            "QR code, 25 x 25 modules: the count 31 lines up with them.");
}

TEST_F(VerdictTest, BorderedPictureOffersTheCountThatLinesUp) {
  // 25 modules and 3 quiet ones each side, 5 px each: 31 cells line up.
  Open(kScanSamples + "quiet-zone.bmp", "26");
  EXPECT_EQ(SaidInFull(form_->OpenVerdictLabel),
            "QR code, 25 x 25 modules: a count of 31 lines up with them.");
  EXPECT_TRUE(form_->OpenActionLabel->text().contains(">Use 31<"));
  EXPECT_EQ(form_->OpenVerdictLabel->textFormat(), Qt::PlainText);

  Generate();
  EXPECT_EQ(SaidInFull(form_->CheckVerdictLabel),
            "The text picture does not scan as the picture's code; a count of 31 lines up.");

  emit form_->OpenActionLabel->linkActivated("use-count");
  EXPECT_EQ(form_->Edit1->text(), "31");
  EXPECT_EQ(SaidInFull(form_->OpenVerdictLabel),
            "QR code, 25 x 25 modules: the count 31 lines up with them.");
  EXPECT_TRUE(form_->OpenActionLabel->text().isEmpty());
  Generate();
  EXPECT_EQ(SaidInFull(form_->CheckVerdictLabel),
            "The text picture scans as the picture's code: \"quiet zone sample\".");
  EXPECT_EQ(form_->Memo1->toPlainText().count('\n'), 31);
}

// Once the text scans painted in squares, the line below says how it reads
// as pasted; a text that does not scan says nothing there.
TEST_F(VerdictTest, PastedLineSaysHowTheTextReadsInAFont) {
  Open(kScanSamples + "quiet-zone.bmp", "26");
  ASSERT_FALSE(Said(form_->OpenVerdictLabel).isEmpty());
  Generate();
  ASSERT_FALSE(Said(form_->CheckVerdictLabel).isEmpty());
  EXPECT_TRUE(form_->PastedVerdictLabel->text().isEmpty());

  Open(TESSARIN_SAMPLES_DIR "/bmp/im-1.bmp", "25");
  ASSERT_FALSE(Said(form_->OpenVerdictLabel).isEmpty());
  Generate();
  const QString pasted = SaidInFull(form_->PastedVerdictLabel);
  EXPECT_TRUE(pasted.startsWith("As pasted, 16 px ")) << pasted.toStdString();
  EXPECT_TRUE(pasted.contains(": reads up to line height 1.")) << pasted.toStdString();
  // Whether the swapped glyphs read on dark depends on the font installed.
  EXPECT_TRUE(pasted.endsWith(". On a dark background, only with the glyphs swapped.") ||
              pasted.endsWith(". On a dark background, not even swapped."))
      << pasted.toStdString();
  EXPECT_EQ(form_->PastedVerdictLabel->textFormat(), Qt::PlainText);
}

// The true matrix from qrencode and ImageMagick, as a text picture inside a
// light border.
QString TrueText(const std::string& pbm, int border) {
  std::ifstream in(pbm);
  std::string magic;
  int size = 0, height = 0;
  in >> magic >> size >> height;
  std::vector<int> bits(static_cast<std::size_t>(size * size));
  for (int& bit : bits) in >> bit;
  QString text;
  for (int y = -border; y < size + border; ++y) {
    for (int x = -border; x < size + border; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < size && y < size;
      text += inside && bits[static_cast<std::size_t>(y * size + x)] == 1 ? QChar(0x570B)
                                                                          : QChar(0x4E00);
    }
    text += '\n';
  }
  return text;
}

TEST_F(VerdictTest, PictureOffTheGridIsWrittenExactly) {
  // 3.65 px modules of grey anti-aliased edges: 34 cells line up with the
  // shape, but no pixel of it converts as dark.
  Open(kScanSamples + "non-integer.bmp", "26");
  EXPECT_EQ(SaidInFull(form_->OpenVerdictLabel),
            "QR code, 25 x 25 modules: a count of 34 lines up with them, but its dark modules "
            "are not pure black.");
  EXPECT_TRUE(form_->OpenActionLabel->text().contains(">Write the code exactly<"));

  emit form_->OpenActionLabel->linkActivated("write-exactly");
  EXPECT_EQ(form_->Memo1->toPlainText(), TrueText(kScanSamples + "non-integer.bmp.pbm", 2));
  EXPECT_EQ(form_->OpenVerdictLabel->text(),
            "Written exactly: 0 of 625 sampled modules corrected.");
  EXPECT_EQ(SaidInFull(form_->CheckVerdictLabel),
            "The text picture scans as the picture's code: \"written exactly\".");
}

// Codes whose conversion cannot scan, though a count lines up with their
// modules: the line says that count and why.
TEST_F(VerdictTest, LightOnDarkAndGreyCodesSayTheCountThatLinesUp) {
  struct Case {
    const char* file;
    const char* line;
  };
  for (const Case c :
       {Case{"light-on-dark.png",
             "QR code, 21 x 21 modules: a count of 29 lines up with them, but the code is "
             "light on dark."},
        Case{"blurred.png",
             "QR code, 25 x 25 modules: a count of 33 lines up with them, but its dark modules "
             "are not pure black."}}) {
    SCOPED_TRACE(c.file);
    form_->OpenVerdictLabel->clear();
    Open(kScanSamples + c.file, "26");
    EXPECT_EQ(SaidInFull(form_->OpenVerdictLabel), c.line);
    EXPECT_TRUE(form_->OpenActionLabel->text().contains(">Write the code exactly<"));
  }
}

// A BMP file of `payload`'s code, 4 px a module inside 2 quiet modules.
std::string WriteCodePicture(const std::string& payload, const std::string& name, int version = 2) {
  const scan::TModuleGrid modules =
      scan::testing::EncodeWithQrencode(payload, version, scan::TEcLevel::kM);
  const std::string path = testing::TempDir() + name;
  rtl::WriteFileBytes(path, graphics::EncodeBmp(scan::testing::Paint(modules, 4, 2)));
  return path;
}

TEST_F(VerdictTest, PayloadIsShownAsPlainTextWithControlsEscaped) {
  Open(WriteCodePicture("<b>x</b>\n\x1b[2J", "markup.bmp"), "29");  // 25 + 2 x 2 cells
  Generate();
  EXPECT_EQ(Said(form_->CheckVerdictLabel),
            "The text picture scans as the picture's code: \"<b>x</b>\\n\\x1b[2J\".");
  EXPECT_EQ(form_->CheckVerdictLabel->textFormat(), Qt::PlainText);
}

// Lines wrap over the room they have: large codes and long payloads are
// said whole, a payload past 60 characters cut short at a character.
TEST_F(VerdictTest, LinesOfLargeCodesAndLongPayloadsFitWhole) {
  const std::string payload = std::string(100, 'w') + "\u570B" + std::string(100, 'W');
  Open(WriteCodePicture(payload, "large.bmp", 21), "105");  // 101 modules, 2 quiet each side
  EXPECT_EQ(SaidInFull(form_->OpenVerdictLabel),
            "QR code, 101 x 101 modules: the count 105 lines up with them.");
  Generate();
  EXPECT_EQ(SaidInFull(form_->CheckVerdictLabel),
            QString::fromStdString("The text picture scans as the picture's code: \"" +
                                   std::string(60, 'w') + "\u2026\"."));
  const std::string cut_in_a_character = std::string(59, 'w') + "\u570B" + std::string(40, 'x');
  EXPECT_EQ(ShownPayload({cut_in_a_character.begin(), cut_in_a_character.end()}),
            "\"" + std::string(59, 'w') + "\u570B\u2026\"");
}

TEST_F(VerdictTest, NoCodeSaysNothing) {
  graphics::TBitmap blank(60, 60);
  const std::string path = testing::TempDir() + "blank.bmp";
  rtl::WriteFileBytes(path, graphics::EncodeBmp(blank));
  Open(path, "26");
  Generate();
  QTest::qWait(300);
  EXPECT_TRUE(form_->OpenVerdictLabel->text().isEmpty());
  EXPECT_TRUE(form_->CheckVerdictLabel->text().isEmpty());
  EXPECT_TRUE(form_->OpenActionLabel->text().isEmpty());
}

TEST_F(VerdictTest, SlowVerdictOfAReplacedPictureIsNeverShown) {
  // Each picture's verdict waits until the test lets it finish.
  std::atomic<int> started{0}, released{0}, judged{0};
  auto judge = form_->JudgePictureWork;
  form_->JudgePictureWork = [&, judge](const graphics::TBitmap& picture, int count) {
    const int index = started++;
    while (released <= index) QThread::msleep(1);
    TPictureVerdict verdict = judge(picture, count);
    ++judged;
    return verdict;
  };
  Open(kScanSamples + "quiet-zone.bmp", "26");                        // has a code: would say so
  Open(TESSARIN_SAMPLES_DIR "/../../samples/tessarin-qr.bmp", "26");  // another code

  released = 1;  // the first picture's verdict comes back after it was replaced
  ASSERT_TRUE(QTest::qWaitFor([&] { return judged == 1; }, 10000));
  QTest::qWait(100);
  EXPECT_TRUE(form_->OpenVerdictLabel->text().isEmpty())
      << form_->OpenVerdictLabel->text().toStdString();

  released = 2;
  EXPECT_EQ(Said(form_->OpenVerdictLabel),
            "QR code, 21 x 21 modules: a count of 25 lines up with them.");
}

TEST_F(VerdictTest, DoubledCountScansOnlyAsAnotherSize) {
  Open(TESSARIN_SAMPLES_DIR "/../../samples/tessarin-qr.bmp", "50");
  Generate();
  EXPECT_EQ(SaidInFull(form_->CheckVerdictLabel),
            "The text picture scans only as a 21-module code 42 cells wide: check the count.");
}

}  // namespace
