// The shared scenarios' driver over Qt's widgets: input sent to the widgets themselves, the
// view's lines read from the widget's layout.
#include "window_support.h"

#include "framework/qt/text.h"
#include "lookup/lookup_scan.h"
#include "support/window_driver.h"
#include "testing/memory_view.h"

#include <QAbstractTextDocumentLayout>
#include <QTextLayout>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

using framework::qt::AsQString;

// Where the widget's own layout wraps table line `line` (its block), in Big5 offsets: each
// laid-out line's first character counted through the encoder, independently of the view's
// own position map.
lookup::WrapRule WidgetWraps(QTextDocument& doc) {
  return [&doc](lookup::Position line, std::string_view text) {
    std::vector<lookup::Position> points;
    const QTextBlock block = doc.findBlockByNumber(static_cast<int>(line));
    if (!block.isValid())
      return points;
    doc.documentLayout()->blockBoundingRect(block); // lays the block out
    const QString shown = block.text();
    for (int i = 1; i < block.layout()->lineCount(); ++i) {
      const auto at = static_cast<lookup::Position>(
          lookup::big5::Encode(shown.left(block.layout()->lineAt(i).textStart()).toStdU16String())
              .size());
      if (at > (points.empty() ? 0 : points.back()) &&
          at < static_cast<lookup::Position>(text.size()))
        points.push_back(at);
    }
    return points;
  };
}

std::vector<std::u16string> Utf16Lines(const QStringList& lines) {
  std::vector<std::u16string> out;
  for (const QString& line : lines)
    out.push_back(line.toStdU16String());
  return out;
}

class QtDriver : public WindowDriver {
public:
  TForm1& CreateWithTable(const std::string& tableBig5) override {
    window_ = windowtest::Window{};
    window_ = windowtest::CreateWithTable(tableBig5);
    return *window_.form;
  }
  TForm1& CreateWithoutTable() override {
    window_ = windowtest::Window{};
    window_ = windowtest::CreateWithoutTable();
    return *window_.form;
  }
  std::string Folder() const override { return window_.dir->path(); }
  void ShowAndActivate() override { windowtest::ShowAndActivate(*window_.form); }
  void Settle() override { QTest::qWait(10); }
  bool WindowShown() override { return window_.ui.window->isVisible(); }

  std::vector<std::u16string> ClickLookup(const std::u16string& query) override {
    return Utf16Lines(windowtest::ClickLookup(*window_.form, AsQString(query)));
  }
  std::vector<std::u16string> ListLines() override {
    return Utf16Lines(windowtest::ListLines(*window_.form));
  }

  void Focus(framework::TControl* control) override {
    Widget(control)->setFocus(Qt::TabFocusReason);
  }
  framework::TControl* Focused() override {
    return dynamic_cast<framework::TControl*>(QApplication::focusWidget());
  }
  void Press(Key key, unsigned modifiers) override {
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers & kShift)
      qtModifiers |= Qt::ShiftModifier;
    if (modifiers & kControl)
      qtModifiers |= Qt::ControlModifier;
    Qt::Key qtKey = Qt::Key_unknown;
    switch (key) {
    case Key::Enter:
      qtKey = Qt::Key_Return;
      break;
    case Key::KeypadEnter:
      qtKey = Qt::Key_Enter, qtModifiers |= Qt::KeypadModifier;
      break;
    case Key::Space:
      qtKey = Qt::Key_Space;
      break;
    case Key::Tab:
      qtKey = modifiers & kShift ? Qt::Key_Backtab : Qt::Key_Tab;
      break;
    case Key::Escape:
      qtKey = Qt::Key_Escape;
      break;
    case Key::Right:
      qtKey = Qt::Key_Right;
      break;
    case Key::End:
      qtKey = Qt::Key_End;
      break;
    case Key::Delete:
      qtKey = Qt::Key_Delete;
      break;
    case Key::Backspace:
      qtKey = Qt::Key_Backspace;
      break;
    case Key::LetterA:
      qtKey = Qt::Key_A;
      break;
    case Key::LetterC:
      qtKey = Qt::Key_C;
      break;
    case Key::LetterV:
      qtKey = Qt::Key_V;
      break;
    case Key::LetterZ:
      qtKey = Qt::Key_Z;
      break;
    }
    QTest::keyClick(QApplication::focusWidget(), qtKey, qtModifiers);
  }
  void Type(std::u16string_view text) override {
    windowtest::Commit(QApplication::focusWidget(), AsQString(text));
  }
  void Click(framework::TControl* control, int x, int y) override {
    QWidget* widget = Widget(control);
    if (widget == window_->RichEdit1)
      widget = window_->RichEdit1->viewport();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x, y));
  }

  std::vector<ShownLine> ShownLines() override {
    std::vector<ShownLine> lines;
    for (const windowtest::ShownLine& line : windowtest::ShownLines(*window_.form))
      lines.push_back({line.block, line.start, line.text.toStdU16String()});
    return lines;
  }
  WidgetSelection ViewSelection() override {
    const QTextCursor cursor = window_->RichEdit1->textCursor();
    const QTextBlock block = window_->RichEdit1->document()->findBlock(cursor.selectionStart());
    return {block.blockNumber(), cursor.selectionStart() - block.position(),
            cursor.selectionEnd() - cursor.selectionStart()};
  }
  std::u16string SelectedText() override {
    return window_->RichEdit1->textCursor().selectedText().toStdU16String();
  }
  void SetCaret(int paragraph, int column) override {
    const QTextBlock block = window_->RichEdit1->document()->findBlockByNumber(paragraph);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column);
    window_->RichEdit1->setTextCursor(cursor);
  }
  void ResizeView(int dx) override {
    window_->RichEdit1->resize(window_->RichEdit1->width() + dx, window_->RichEdit1->height());
    QTest::qWait(10);
  }
  int FirstVisibleLine() override { return window_->RichEdit1->verticalScrollBar()->value(); }
  bool CaretVisible() override {
    return window_->RichEdit1->viewport()->rect().contains(window_->RichEdit1->cursorRect());
  }

  std::u16string Clipboard() override {
    return QGuiApplication::clipboard()->text().toStdU16String();
  }
  void SetClipboard(const std::u16string& text) override {
    QGuiApplication::clipboard()->setText(AsQString(text));
  }
  std::u16string CopiedLineBreak() const override { return u"\n"; }
  int SelectedListLine() override {
    const QList<QListWidgetItem*> selected = window_->ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : window_->ListBox1->row(selected.first());
  }
  void SelectListLine(int line) override { window_->ListBox1->setCurrentRow(line); }
  void ClickListLine(int line) override {
    framework::qt::TListBox& list = *window_->ListBox1;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(line)).center());
  }
  ShownMenu OpenListMenuAndChoose(MenuOpened how, int under, int choose) override {
    framework::qt::TListBox& list = *window_->ListBox1;
    QWidget* viewport = list.viewport();
    if (how == MenuOpened::ByMouse) {
      const QPoint at = under >= 0 ? list.visualItemRect(list.item(under)).center()
                                   : QPoint(10, viewport->height() - 5);
      QTest::mouseClick(viewport, Qt::RightButton, {}, at);
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &event);
    } else if (how == MenuOpened::ByShiftF10) {
      // A key pressed in the window, as the window system sends it.
      QTest::keyClick(list.window()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    } else {
      QTest::keyClick(list.window()->windowHandle(), Qt::Key_Menu);
    }
    ShownMenu shown;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "no menu";
    if (!menu)
      return shown;
    const QList<QAction*> entries = menu->actions();
    for (QAction* entry : entries) {
      shown.captions.push_back(entry->text().toStdU16String());
      shown.shortcuts.push_back(entry->shortcut().toString().toStdU16String());
      shown.enabled.push_back(entry->isEnabled());
    }
    shown.selected = SelectedListLine();
    if (choose < entries.size()) {
      QAction* chosen = entries[choose];
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
      if (!chosen->isEnabled())
        menu->close(); // a greyed entry, clicked, leaves the menu open
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
    return shown;
  }

  void CatchBoxes() override { catcher_ = std::make_unique<windowtest::BoxCatcher>(); }
  std::vector<ShownBox> CaughtBoxes() override {
    std::vector<ShownBox> boxes;
    if (catcher_)
      for (const windowtest::Box& box : catcher_->boxes()) {
        ShownBox shown{box.text.toStdU16String(),
                       box.title.toStdU16String(),
                       box.icon == QMessageBox::Critical,
                       {},
                       box.visibleWindows > 0};
        for (const QString& button : box.buttons)
          shown.buttons.push_back(button.toStdU16String());
        boxes.push_back(shown);
      }
    return boxes;
  }
  std::u16string MissingTableText(const std::string& folder) override {
    const QString path = QDir(QString::fromStdString(folder)).filePath("phonetic.txt");
    return ("Cannot open file \"" + path + "\". No such file or directory.").toStdU16String();
  }

  void PutIntoField(const std::u16string& before, int at, FieldPut put,
                    const std::u16string& text) override {
    framework::qt::TEdit& field = *window_->Edit1;
    field.SetText(before);
    field.setFocus();
    field.setCursorPosition(at);
    const QString qtext = AsQString(text);
    switch (put) {
    case FieldPut::SetByWindow:
      field.SetText(text);
      break;
    case FieldPut::Set:
      field.setText(qtext);
      break;
    case FieldPut::Paste:
      windowtest::Paste(field, qtext);
      break;
    case FieldPut::Replace:
      field.setSelection(0, 1);
      field.insert(qtext);
      break;
    case FieldPut::KeyText:
      windowtest::SendKeyText(&field, Qt::Key_Return, Qt::ControlModifier, qtext);
      break;
    case FieldPut::InputMethod:
      windowtest::Commit(&field, qtext);
      break;
    }
  }
  int FieldCursor() override { return window_->Edit1->cursorPosition(); }
  bool SettingLeavesTheCursorAtTheEnd() const override { return true; }
  std::vector<WidgetParagraph> ViewParagraphs() override {
    return windowtest::WidgetParagraphs(*window_.form);
  }

  std::u16string ViewText() override { return window_->RichEdit1->toPlainText().toStdU16String(); }
  int ViewParagraphCount() override { return window_->RichEdit1->document()->blockCount(); }
  void SetViewCaret(int position) override {
    QTextCursor cursor = window_->RichEdit1->textCursor();
    cursor.setPosition(position);
    window_->RichEdit1->setTextCursor(cursor);
  }
  std::vector<std::u16string> CoreLines(const std::u16string& query) override {
    lookup::MemoryView core;
    core.SetWrapRule(WidgetWraps(*window_->RichEdit1->document()));
    // The widget's text, each character as it is.
    core.SetText(std::u16string_view(window_->RichEdit1->document()
                                         ->toRawText()
                                         .replace(QChar::ParagraphSeparator, "\r\n")
                                         .toStdU16String()));
    lookup::MemoryList lines;
    lookup::RunLookup(core, query, lines);
    return lines.items;
  }
  std::string ViewTextDisagreement() override {
    // The widget's text holds no line separator; its paragraphs end in CR LF in Big5.
    const QString raw = window_->RichEdit1->document()->toRawText();
    if (raw.contains(QChar::LineSeparator))
      return "a line separator stayed inside a line";
    const std::u16string shown =
        QString(raw).replace(QChar::ParagraphSeparator, "\r\n").toStdU16String();
    if (window_->RichEdit1->Text() != lookup::big5::Encode(shown))
      return "the view's Big5 text differs from its widget's";
    return {};
  }

private:
  QWidget* Widget(framework::TControl* control) const {
    auto* widget = dynamic_cast<QWidget*>(control);
    EXPECT_NE(widget, nullptr);
    return widget;
  }
  std::unique_ptr<windowtest::BoxCatcher> catcher_; // before the window, which goes first
  windowtest::Window window_;
};

} // namespace

std::unique_ptr<WindowDriver> NewDriver() { return std::make_unique<QtDriver>(); }

} // namespace testsupport
