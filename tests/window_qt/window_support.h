// Helpers for the window's tests: the window on a table of our own, message boxes captured and
// closed without a click, and the view's lines as its layout shows them.
#pragma once

#include "app/Unit1.h"
#include "support/big5_literals.h"
#include "support/character_cases.h"
#include "support/form1_widgets.h"
#include "support/window_cases.h"
#include "wait_until.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace windowtest {

using testsupport::Form1Widgets;

using testsupport::kTableLineCount;
using testsupport::kTableLines;
using testsupport::TableBig5;

// A folder, and the window created (by the application, with its creation event) while the
// process's current directory was that folder. `->` reaches the window's widgets.
struct Window {
  std::unique_ptr<testsupport::ScratchDir> dir;
  std::unique_ptr<TForm1> form;
  Form1Widgets ui;
  const Form1Widgets* operator->() const { return &ui; }
};
// In a folder holding the test table as phonetic.txt.
Window CreateWithTable(const std::string& tableBig5 = TableBig5());
// In an empty folder.
Window CreateWithoutTable();
// Creates the window in `dir`, the current directory meanwhile.
std::unique_ptr<TForm1> CreateIn(const std::string& dir);

// Shows the window and waits until it is active.
// Whether the window system places and activates windows as the program asks (X11, Windows,
// Qt's offscreen platform); on Wayland the compositor alone does.
bool WindowSystemPlacesWindows();
// Waits until `window` is the active window; on Wayland makes it so once it is on the screen.
bool WaitForActive(QWidget* window);
void ShowAndActivate(TForm1& form);

// Runs a lookup of `query` by clicking the button; gives the list's lines.
QStringList ClickLookup(TForm1& form, const QString& query);
QStringList ListLines(TForm1& form);
// Puts `text` into `widget` as an input method commits it.
void Commit(QWidget* widget, const QString& text);
// Pastes `text` into `widget` through the clipboard and the paste key.
void Paste(QWidget& widget, const QString& text);
// A key event carrying `text`, as some keyboards and input methods send it.
void SendKeyText(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers,
                 const QString& text);
// The widget's blocks and the lines its layout breaks each into.
std::vector<testsupport::WidgetParagraph> WidgetParagraphs(TForm1& form);

// What a message box showed.
struct Box {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  Qt::WindowModality modality = Qt::NonModal;
  bool hasParent = false;
  int visibleWindows = 0; // other top-level windows shown meanwhile
};

// While it lives, every modal message box that shows is read and closed with its OK button.
class BoxCatcher {
public:
  BoxCatcher();
  const std::vector<Box>& boxes() const { return boxes_; }

private:
  void Poll();
  QTimer timer_;
  std::vector<Box> boxes_;
};

// The view's lines as the widget lays them out: for each, its table line, where it starts in
// that line's text, and its text.
struct ShownLine {
  int block;
  int start;
  QString text;
};
std::vector<ShownLine> ShownLines(TForm1& form);

} // namespace windowtest
