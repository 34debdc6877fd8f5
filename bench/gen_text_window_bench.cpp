// The time from "Gen Text Code" to the text shown (the handler and the
// repaint it asks for), with the scan check started after it and without,
// for a version 40 code (N = 177) at 10 px a module, in the real window on
// Qt's offscreen platform; and copying a large text out of the view.
// Run: build-bench/bench/gen_text_window_bench --benchmark_repetitions=10
//      --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "app/Unit1.h"
#include "platform/graphics/BmpWriter.h"
#include "platform/rtl/FileAccess.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Memo.h"

namespace {

std::string WriteVersion40Picture() {
  QRcode* code = QRcode_encodeString8bit("gen text window benchmark", 40, QR_ECLEVEL_M);
  const int pixels = 10;
  graphics::TBitmap picture(code->width * pixels, code->width * pixels);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (code->data[(y / pixels) * code->width + x / pixels] & 1) {
        picture.SetPixel(x, y, graphics::clBlack);
      }
    }
  }
  QRcode_free(code);
  const std::string path =
      (std::filesystem::temp_directory_path() / "tessarin-gen-bench.bmp").string();
  rtl::WriteFileBytes(path, graphics::EncodeBmp(picture));
  return path;
}

std::unique_ptr<TForm1> OpenWindow(const std::string& path, bool with_check) {
  auto form = std::make_unique<TForm1>();
  if (!with_check) form->JudgeConversionWork = nullptr;
  form->show();
  form->Edit1->setText("177");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.get(), &drop);
  QApplication::processEvents();
  return form;
}

void GenTextCode(benchmark::State& state) {
  static const std::string path = WriteVersion40Picture();
  const bool with_check = state.range(0) != 0;
  std::unique_ptr<TForm1> form = OpenWindow(path, with_check);
  for (auto _ : state) {
    form->Button2Click();
    QApplication::processEvents();  // the repaint of the text view
    state.PauseTiming();
    // Let the check finish outside the timing, so runs do not pile up.
    while (with_check && form->CheckVerdictLabel->text().isEmpty()) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.ResumeTiming();
  }
}
BENCHMARK(GenTextCode)->Arg(0)->Arg(1)->ArgNames({"with_check"})->Unit(benchmark::kMillisecond);

// Copying the whole text of the view at N = 3000 (27 MB of UTF-8) and reading
// it back from the clipboard: Qt's own copy, which builds HTML and
// OpenDocument forms beside the plain text, against the text view's.
void CopyWholeText(benchmark::State& state) {
  const bool plain_only = state.range(0) != 0;
  const int count = 3000;
  QString row;
  for (int i = 0; i < count; ++i) row += (i * 7919 % 3 == 0) ? QChar(0x570B) : QChar(0x4E00);
  row += '\n';
  const QString text = row.repeated(count);
  std::unique_ptr<QPlainTextEdit> view =
      plain_only ? std::make_unique<widgets::TMemo>() : std::make_unique<QPlainTextEdit>();
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setPlainText(text);
  view->selectAll();
  for (auto _ : state) {
    view->copy();
    const QString copied = QGuiApplication::clipboard()->mimeData()->text();
    if (copied.size() != text.size()) state.SkipWithError("copied text differs");
    state.PauseTiming();
    QGuiApplication::clipboard()->clear();
    state.ResumeTiming();
  }
}
BENCHMARK(CopyWholeText)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"plain_only"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  widgets::TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
