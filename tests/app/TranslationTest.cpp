// The program's own texts in Chinese; the captions and messages every user
// knows the tool by stay as they are.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "DropFile.h"
#include "app/Translations.h"
#include "app/Unit1.h"

namespace {

// Installs the Chinese translations before each test and the C locale after it, so tests run later
// in the same program see the English texts they expect.
class ChineseTranslation : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallTranslations(QLocale(QLocale::Chinese, QLocale::China)));
  }
  void TearDown() override { InstallTranslations(QLocale::c()); }
};

TEST_F(ChineseTranslation, TheProgramsOwnTextsAreTranslatedTheCaptionsStay) {
  TForm1 form;
  EXPECT_EQ(form.PastePictureAction.text(), QString::fromUtf8("粘贴图片"));
  EXPECT_EQ(form.Memo1->accessibleName(), QString::fromUtf8("二维码文字图"));
  EXPECT_EQ(form.Edit1->accessibleDescription(), QString::fromUtf8("N，每边的格子数"));
  // A control named by its caption keeps the caption's name.
  EXPECT_EQ(form.Button1->accessibleName(), "Open Image File");
  // The captions stay in English whatever the locale, while the action text, names and
  // descriptions checked above are translated.
  for (const auto& [shown, caption] : {std::pair{form.Button1->text(), "Open Image File"},
                                       {form.Button2->text(), "Gen Text Code"},
                                       {form.Label1->text(), "QR Code Image"},
                                       {form.Label2->text(), "QR Code Text Image"},
                                       {form.Label3->text(), "NUM OF LINES"}}) {
    EXPECT_EQ(shown, caption);
  }
}

TEST_F(ChineseTranslation, VerdictLinesAreWholeSentencesInTheLanguage) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Edit1->setText("26");
  // With Edit1 at 26 the verdict offers another count, 31; it arrives after the drop returns,
  // hence the wait below.
  DropFile(&form, TESSARIN_SAMPLES_DIR "/scan/quiet-zone.bmp");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.OpenVerdictLabel->text().isEmpty(); }, 10000));
  // The label holds zero-width spaces that let a long run wrap, so they are removed before
  // comparing.
  EXPECT_EQ(form.OpenVerdictLabel->text().remove(QChar(0x200B)),
            QString::fromUtf8("二维码，25 × 25 个模块：格数 31 与模块对齐。"));
  // The action label carries a link, so the translated "Use 31" is matched between its tags.
  EXPECT_TRUE(form.OpenActionLabel->text().contains(QString::fromUtf8(">使用 31<")));
}

}  // namespace
