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
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <utility>

namespace testsupport {
namespace {

using framework::qt::AsQString;

// Where the widget's own layout wraps table line `line` (its block), in Big5 offsets: each
// laid-out line's first character counted through the encoder, independently of the view's
// own position map.
lookup::WrapRule WidgetWraps(QTextDocument& doc) {
  // Returns a rule that keeps a reference to `doc`, so the document must outlive it; CoreLines
  // uses it only while its local view lives. For table line `line` the rule gives the Big5
  // offsets, within that line's text, where the widget's layout starts a new visual line.
  return [&doc](lookup::Position line, std::string_view text) {
    std::vector<lookup::Position> points;
    // The table line number is the block number; a line past the last block gives an invalid block
    // and no wrap points.
    const QTextBlock block = doc.findBlockByNumber(static_cast<int>(line));
    if (!block.isValid())
      return points;
    // Called only for its side effect: a block the background layout has not reached yet may have
    // no lines, and without this its lineCount would give no wrap points.
    doc.documentLayout()->blockBoundingRect(block); // lays the block out
    const QString shown = block.text();
    // Starts at 1 because the block's first line always begins at offset 0, which is not a wrap
    // point.
    for (int i = 1; i < block.layout()->lineCount(); ++i) {
      // The Big5 offset is the encoded length of everything before the line's first character: if
      // the second line starts at character 2 of "a八b", the prefix "a八" encodes to 1 + 2 = 3
      // bytes, so the point is 3.
      const auto at = static_cast<lookup::Position>(
          lookup::big5::Encode(shown.left(block.layout()->lineAt(i).textStart()).toStdU16String())
              .size());
      // Only points that are strictly increasing, above 0 and strictly inside the caller's Big5
      // text are kept, so a block whose text disagrees with `text` cannot yield a point at or past
      // its end.
      if (at > (points.empty() ? 0 : points.back()) &&
          at < static_cast<lookup::Position>(text.size()))
        points.push_back(at);
    }
    return points;
  };
}

// One UTF-16 string per list entry, in the list's order.
std::vector<std::u16string> Utf16Lines(const QStringList& lines) {
  std::vector<std::u16string> out;
  for (const QString& line : lines)
    out.push_back(line.toStdU16String());
  return out;
}

// Maps a driver keystroke to Qt's key and modifiers: each modifier bit maps to one Qt modifier,
// and a key not handled in the switch comes back as Key_unknown with the modifiers kept.
std::pair<Qt::Key, Qt::KeyboardModifiers> QtKey(const Keystroke& k) {
  Qt::KeyboardModifiers modifiers;
  if (k.modifiers & kShift)
    modifiers |= Qt::ShiftModifier;
  if (k.modifiers & kControl)
    modifiers |= Qt::ControlModifier;
  if (k.modifiers & kAlt)
    modifiers |= Qt::AltModifier;
  switch (k.key) {
  case Key::Enter:
    return {Qt::Key_Return, modifiers};
  case Key::KeypadEnter:
    // The keypad's Enter is Qt's Key_Enter with KeypadModifier, kept apart from the main Return
    // key.
    return {Qt::Key_Enter, modifiers | Qt::KeypadModifier};
  case Key::Space:
    return {Qt::Key_Space, modifiers};
  case Key::Tab:
    // Qt delivers Shift+Tab as Key_Backtab; Shift stays in the modifiers as well.
    return {k.modifiers & kShift ? Qt::Key_Backtab : Qt::Key_Tab, modifiers};
  case Key::Escape:
    return {Qt::Key_Escape, modifiers};
  case Key::Up:
    return {Qt::Key_Up, modifiers};
  case Key::Down:
    return {Qt::Key_Down, modifiers};
  case Key::Right:
    return {Qt::Key_Right, modifiers};
  case Key::Home:
    return {Qt::Key_Home, modifiers};
  case Key::End:
    return {Qt::Key_End, modifiers};
  case Key::Delete:
    return {Qt::Key_Delete, modifiers};
  case Key::Backspace:
    return {Qt::Key_Backspace, modifiers};
  case Key::F4:
    return {Qt::Key_F4, modifiers};
  case Key::F10:
    return {Qt::Key_F10, modifiers};
  case Key::Menu:
    return {Qt::Key_Menu, modifiers};
  case Key::LetterA:
    return {Qt::Key_A, modifiers};
  case Key::LetterC:
    return {Qt::Key_C, modifiers};
  case Key::LetterV:
    return {Qt::Key_V, modifiers};
  case Key::LetterY:
    return {Qt::Key_Y, modifiers};
  case Key::LetterZ:
    return {Qt::Key_Z, modifiers};
  }
  return {Qt::Key_unknown, modifiers};
}

// The entries of a menu that shows.
WindowDriver::ShownMenu ReadMenu(const QMenu& menu) {
  // Separators are skipped, so captions, shortcuts and enabled stay parallel with one element per
  // real entry; an entry without a shortcut gives an empty shortcut string.
  WindowDriver::ShownMenu shown;
  for (const QAction* entry : menu.actions()) {
    if (entry->isSeparator())
      continue;
    shown.captions.push_back(entry->text().toStdU16String());
    shown.shortcuts.push_back(entry->shortcut().toString().toStdU16String());
    shown.enabled.push_back(entry->isEnabled());
  }
  return shown;
}

class QtDriver : public WindowDriver {
public:
  TForm1& CreateWithTable(const std::string& tableBig5) override {
    // Emptying window_ first releases the old window before the new one is made, so the two never
    // exist at the same time.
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
  // Posted events are delivered first, then one pass of the event loop handles whatever is
  // pending.
  void Settle() override {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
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
    // Null when nothing has the focus or the focused widget is not a framework control.
    return dynamic_cast<framework::TControl*>(QApplication::focusWidget());
  }
  // A key pressed in the window, as the window system delivers it: through the application's
  // shortcut map and focus handling to the focused widget.
  void Press(Key key, unsigned modifiers) override {
    const auto [qtKey, qtModifiers] = QtKey({key, modifiers});
    QTest::keyClick(window_.ui.window->windowHandle(), qtKey, qtModifiers);
  }
  void Type(std::u16string_view text) override {
    // The text arrives as one input-method commit to the focused widget, not as key presses.
    windowtest::Commit(QApplication::focusWidget(), AsQString(text));
  }
  void Click(framework::TControl* control, int x, int y) override {
    QWidget* widget = Widget(control);
    // The rich edit's mouse input goes to its viewport, so for it x and y are viewport
    // coordinates.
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
    // The block holding the selection's start gives the paragraph; the offset is taken from that
    // block's start. Example: a selection from 12 to 15 in a block starting at 10 gives offset 2,
    // length 3.
    const QTextBlock block = window_->RichEdit1->document()->findBlock(cursor.selectionStart());
    return {block.blockNumber(), cursor.selectionStart() - block.position(),
            cursor.selectionEnd() - cursor.selectionStart()};
  }
  // Looks at a strip of at most 7 by (height - 2) pixels just inside the selection's first
  // character; any pixel exactly the active highlight colour counts as painted, and pixels outside
  // the grabbed image are skipped.
  bool ViewSelectionPainted() override {
    framework::qt::TRichEdit& view = *window_->RichEdit1;
    QTextCursor start = view.textCursor();
    start.setPosition(view.textCursor().selectionStart());
    const QRect at = view.cursorRect(start);
    const QImage image = view.viewport()->grab().toImage();
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    for (int x = at.left() + 1; x < at.left() + 8; ++x)
      for (int y = at.top() + 1; y < at.bottom(); ++y)
        if (image.rect().contains(x, y) && image.pixelColor(x, y) == highlight)
          return true;
    return false;
  }
  bool BindsRedo(const Keystroke& key) override {
    // Qt's text widgets take the desktop's key scheme.
    const auto [qtKey, qtModifiers] = QtKey(key);
    // The bindings follow the desktop's key scheme, so whether a key redoes can differ from one
    // platform to another.
    return QKeySequence::keyBindings(QKeySequence::Redo)
        .contains(QKeySequence(QKeyCombination(qtModifiers, qtKey)));
  }
  std::u16string SelectedText() override {
    return window_->RichEdit1->textCursor().selectedText().toStdU16String();
  }
  void SetCaret(int paragraph, int column) override {
    // paragraph is a block number and column an offset inside that block, in the widget's own
    // positions.
    const QTextBlock block = window_->RichEdit1->document()->findBlockByNumber(paragraph);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column);
    window_->RichEdit1->setTextCursor(cursor);
  }
  void ResizeView(int dx) override {
    framework::qt::TRichEdit& view = *window_->RichEdit1;
    const int width = view.width() + dx;
    view.resize(width, view.height());
    // Waits for the widget to report the new width, then settles so the events the resize posted
    // are handled before the test goes on.
    EXPECT_TRUE(windowtest::WaitUntil([&view, width] { return view.width() == width; }));
    Settle();
  }
  // The vertical scroll bar's value, which for a plain-text widget counts lines rather than
  // pixels.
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
    // -1 when no row is selected, else the row of the first selected item.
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
      // With no line under the mouse (under < 0) the click lands 10 pixels in from the left and 5
      // above the viewport's bottom.
      const QPoint at = under >= 0 ? list.visualItemRect(list.item(under)).center()
                                   : QPoint(10, viewport->height() - 5);
      QTest::mouseClick(viewport, Qt::RightButton, {}, at);
      // The context-menu event is sent explicitly at the same point, after the click has changed
      // the selection.
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &event);
    } else if (how == MenuOpened::ByShiftF10) {
      // A key pressed in the window, as the window system sends it.
      QTest::keyClick(list.window()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    } else {
      QTest::keyClick(list.window()->windowHandle(), Qt::Key_Menu);
    }
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "no menu";
    if (!menu)
      return {};
    ShownMenu shown = ReadMenu(*menu);
    const QList<QAction*> entries = menu->actions();
    // Read while the menu is open, before an entry is chosen, so it is the selection the menu was
    // opened over.
    shown.selected = SelectedListLine();
    // choose indexes every action of the menu, separators included, unlike the entries ReadMenu
    // returns.
    if (choose < entries.size()) {
      QAction* chosen = entries[choose];
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
      if (!chosen->isEnabled())
        menu->close(); // a greyed entry, clicked, leaves the menu open
    }
    // Whatever was chosen, no popup may be left open afterwards.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
    return shown;
  }

  ShownMenu OpenFocusedMenuAndClose(MenuOpened how) override {
    if (how == MenuOpened::ByShiftF10)
      Press(Key::F10, kShift);
    else
      Press(Key::Menu, kNoModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // No failure is recorded here when no menu opened; the empty result is left for the scenario
    // to judge.
    if (!menu)
      return {};
    ShownMenu shown = ReadMenu(*menu);
    shown.selected = SelectedListLine();
    // Escape closes the menu; the wait below allows for the popup closing after the key is
    // handled.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(windowtest::WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }))
        << "the menu stayed open";
    return shown;
  }

  // A new catcher replaces any earlier one, and the boxes it had caught are dropped with it.
  void CatchBoxes() override { catcher_ = std::make_unique<windowtest::BoxCatcher>(); }
  std::vector<ShownBox> CaughtBoxes() override {
    std::vector<ShownBox> boxes;
    if (catcher_)
      for (const windowtest::Box& box : catcher_->boxes()) {
        // critical is true only for the Critical icon; the last field is whether any window was
        // visible when the box showed.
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
    // The message expected for a missing table: the path of phonetic.txt in the folder, in the
    // exact wording the scenarios compare with.
    return ("Cannot open file \"" + path + "\". No such file or directory.").toStdU16String();
  }

  void PutIntoField(const std::u16string& before, int at, FieldPut put,
                    const std::u16string& text) override {
    framework::qt::TEdit& field = *window_->Edit1;
    // Every mode starts from the same state: `before` in the field, the field focused, the cursor
    // at `at`.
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
      // Selects the first character whatever `at` was, so the text replaces it.
      field.setSelection(0, 1);
      field.insert(qtext);
      break;
    case FieldPut::KeyText:
      // Sends Ctrl+Return carrying qtext as the key's text.
      windowtest::SendKeyText(&field, Qt::Key_Return, Qt::ControlModifier, qtext);
      break;
    case FieldPut::InputMethod:
      windowtest::Commit(&field, qtext);
      break;
    }
  }
  int FieldCursor() override { return window_->Edit1->cursorPosition(); }
  // Qt's setText leaves the cursor after the last character.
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
  // Runs the lookup over an in-memory view of the widget's raw text, wrapped where the widget's
  // layout wraps, so the result does not depend on the view's own position maps.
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
  // An empty string means the view and its widget agree; otherwise the first disagreement found.
  std::string ViewTextDisagreement() override {
    // The widget's text holds no line separator; its paragraphs end in CR LF in Big5.
    const QString raw = window_->RichEdit1->document()->toRawText();
    // A U+2028 in the raw text would be a break inside one block, which the Big5 mirror's CR LF
    // breaks cannot stand for.
    if (raw.contains(QChar::LineSeparator))
      return "a line separator stayed inside a line";
    const std::u16string shown =
        QString(raw).replace(QChar::ParagraphSeparator, "\r\n").toStdU16String();
    if (window_->RichEdit1->Text() != lookup::big5::Encode(shown))
      return "the view's Big5 text differs from its widget's";
    return {};
  }

private:
  // A control that is not a QWidget records a failure and gives null.
  QWidget* Widget(framework::TControl* control) const {
    auto* widget = dynamic_cast<QWidget*>(control);
    EXPECT_NE(widget, nullptr);
    return widget;
  }
  std::unique_ptr<windowtest::BoxCatcher> catcher_; // before the window, which goes first
  windowtest::Window window_;
};

} // namespace

// The factory the shared scenarios call; the driver holds no window until one of its Create
// methods runs.
std::unique_ptr<WindowDriver> NewDriver() { return std::make_unique<QtDriver>(); }

} // namespace testsupport
