#include "app/Unit1.h"

#include <QMimeData>
#include <QUrl>

#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/widgets/Application.h"

namespace {

// The one local file a drag carries, or an empty string.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl& url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : widgets::TForm(parent) {
  setupUi(this);
  ApplyDesignProperties();
  connect(Button1, &QPushButton::clicked, this,
          [this] { widgets::Application()->Route([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { widgets::Application()->Route([this] { Button2Click(); }); });
}

void TForm1::Button1Click() {
  if (!OpenDialog1.Execute()) return;
  LoadChosenFile();
}

void TForm1::LoadChosenFile() {
  widgets::CanvasChangeScope refresh(*Image1);
  grid::OpenImageFile(Image1->Canvas(), Edit1->text().toStdString(),
                      OpenDialog1.FileName().toStdString());
}

void TForm1::Button2Click() {
  std::string text;
  {
    widgets::CanvasChangeScope refresh(*Image1);
    text = grid::GenerateTextCode(Image1->Canvas(), Edit1->text().toStdString(),
                                  grid::TTextEncoding::kUtf8Lf);
  }
  Memo1->Clear();
  Memo1->SetLines(text);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  OpenDialog1.SetFileName(file);
  widgets::Application()->Route([this] { LoadChosenFile(); });
}
