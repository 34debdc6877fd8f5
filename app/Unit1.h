#pragma once

#include <QDragEnterEvent>
#include <QDropEvent>

#include "platform/widgets/Form.h"
#include "platform/widgets/OpenDialog.h"
#include "ui_Unit1.h"

// The main window. Its components are fields created from the layout data in
// Unit1.ui; its behaviour is the two click handlers.
class TForm1 : public widgets::TForm, public Ui::TForm1 {
 public:
  explicit TForm1(QWidget* parent = nullptr);

  widgets::TOpenDialog OpenDialog1{this};

  // "Open Image File": choose a BMP file, show it with its red grid.
  void Button1Click();
  // "Gen Text Code": sample the picture and write the text picture.
  void Button2Click();

 protected:
  // A file dropped on the window loads as if it had been chosen in the dialog.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void LoadChosenFile();
};
