// The shared scenarios' driver over Qt's widgets: input sent to the widgets themselves, the
// view's lines read from the widget's layout.
#include "window_support.h"

#include "framework/qt/text.h"
#include "support/window_driver.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

using framework::qt::AsQString;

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
    case Key::Enter: qtKey = Qt::Key_Return; break;
    case Key::KeypadEnter: qtKey = Qt::Key_Enter, qtModifiers |= Qt::KeypadModifier; break;
    case Key::Space: qtKey = Qt::Key_Space; break;
    case Key::Tab:
      qtKey = modifiers & kShift ? Qt::Key_Backtab : Qt::Key_Tab;
      break;
    case Key::Escape: qtKey = Qt::Key_Escape; break;
    case Key::Right: qtKey = Qt::Key_Right; break;
    case Key::End: qtKey = Qt::Key_End; break;
    case Key::Delete: qtKey = Qt::Key_Delete; break;
    case Key::LetterA: qtKey = Qt::Key_A; break;
    case Key::LetterC: qtKey = Qt::Key_C; break;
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

private:
  QWidget* Widget(framework::TControl* control) const {
    auto* widget = dynamic_cast<QWidget*>(control);
    EXPECT_NE(widget, nullptr);
    return widget;
  }
  windowtest::Window window_;
};

} // namespace

std::unique_ptr<WindowDriver> NewDriver() { return std::make_unique<QtDriver>(); }

} // namespace testsupport
