// The window as the shared scenarios drive it, the same on every platform: created on a table,
// shown and activated, clicked, typed into, sent keys, resized, and read back (the list, the
// view's lines as its widget lays them out, the widget's selection). Each window test folder
// implements it over its toolkit (window_driver.cpp) and runs window_scenarios.cpp through it.
#pragma once

#include "app/Unit1.h"
#include "support/character_cases.h"
#include "support/keys.h"
#include "support/list_copy_cases.h"
#include "support/window_cases.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A line of the view as its widget lays it out: its paragraph (table line), where it starts in
// that paragraph (UTF-16 units) and its text.
struct ShownLine {
  int paragraph;
  int start;
  std::u16string text;
};

// The view widget's selection, in its own terms: the paragraph of its start, its start in that
// paragraph and its length (UTF-16 units).
struct WidgetSelection {
  int paragraph = 0;
  int column = 0;
  int length = 0;
  bool operator==(const WidgetSelection& o) const {
    return paragraph == o.paragraph && column == o.column && length == o.length;
  }
  bool operator!=(const WidgetSelection& o) const { return !(*this == o); }
};

class WindowDriver {
public:
  virtual ~WindowDriver() = default;

  // Creates the window (by the application, with its creation event) while the current
  // directory is a folder of its own: one holding `tableBig5` as phonetic.txt, or an empty one.
  // The window lives as long as the driver, or until the next one is created.
  virtual TForm1& CreateWithTable(const std::string& tableBig5 = TableBig5()) = 0;
  virtual TForm1& CreateWithoutTable() = 0;
  // The folder the window was created in.
  virtual std::string Folder() const = 0;
  // Shows the window as the program's Run does and waits until it is the active window.
  virtual void ShowAndActivate() = 0;
  // Handles what is waiting, as the program's message loop does.
  virtual void Settle() = 0;
  // Whether the window is shown.
  virtual bool WindowShown() = 0;

  // A lookup of `query` by a click on the button; gives the list's lines.
  virtual std::vector<std::u16string> ClickLookup(const std::u16string& query) = 0;
  virtual std::vector<std::u16string> ListLines() = 0;

  // Gives `control` the focus, as Tab would; the control that has it, nullptr for none of the
  // window's.
  virtual void Focus(framework::TControl* control) = 0;
  virtual framework::TControl* Focused() = 0;
  // A key pressed and released in the focused control, as the user presses it.
  virtual void Press(Key key, unsigned modifiers = kNoModifier) = 0;
  // Text put in at the focused control's caret, as typed or as an input method commits it.
  virtual void Type(std::u16string_view text) = 0;
  // A left click at a point of a control, in its own pixels.
  virtual void Click(framework::TControl* control, int x, int y) = 0;

  // The view's lines as its widget lays them out; the widget's selection and selected text;
  // the caret put at a place of the widget's text (paragraph, UTF-16 column).
  virtual std::vector<ShownLine> ShownLines() = 0;
  virtual WidgetSelection ViewSelection() = 0;
  virtual std::u16string SelectedText() = 0;
  // Whether the view paints its selection: the highlight colour inside the selected text's
  // first character, as the view shows it.
  virtual bool ViewSelectionPainted() = 0;
  // Whether the view takes `key` for redo: the platform's own binding.
  virtual bool BindsRedo(const Keystroke& key) = 0;
  virtual void SetCaret(int paragraph, int column) = 0;
  // The view made `dx` pixels wider (narrower if negative), laid out again.
  virtual void ResizeView(int dx) = 0;
  // The first view line shown at the top, and whether the caret is inside the visible part.
  virtual int FirstVisibleLine() = 0;
  virtual bool CaretVisible() = 0;

  // The clipboard's text, and the clipboard given `text`.
  virtual std::u16string Clipboard() = 0;
  virtual void SetClipboard(const std::u16string& text) = 0;
  // The break between the lines the list copies together.
  virtual std::u16string CopiedLineBreak() const = 0;
  // The list's selected line (-1 for none); a line selected from code; a left click on a line.
  virtual int SelectedListLine() = 0;
  virtual void SelectListLine(int line) = 0;
  virtual void ClickListLine(int line) = 0;
  // The list's context menu opened (by a right click on line `under`, -1 below the last line,
  // or by Shift+F10 or the menu key through the platform's input path), read while it shows, and its entry `choose` clicked; a greyed entry
  // clicked leaves the menu open, and it is then closed as the user would.
  struct ShownMenu {
    std::vector<std::u16string> captions;  // without their keys
    std::vector<std::u16string> shortcuts; // the key shown beside each, "" for none
    std::vector<bool> enabled;
    int selected = -2; // the list's selected line while the menu showed
  };
  virtual ShownMenu OpenListMenuAndChoose(MenuOpened how, int under, int choose) = 0;
  // The context menu of the control that has the focus, opened by Shift+F10 or the menu key
  // through the platform's input path, read while it shows and closed by Esc; no captions when
  // no menu showed.
  virtual ShownMenu OpenFocusedMenuAndClose(MenuOpened how) = 0;

  // From now on, as long as the driver lives, every message box that shows is read and closed
  // with its OK button; the boxes read so far.
  struct ShownBox {
    std::u16string text;
    std::u16string caption;
    bool stopIcon = false;
    std::vector<std::u16string> buttons;
    bool windowShownMeanwhile = false; // the main window was visible while the box showed
  };
  virtual void CatchBoxes() = 0;
  virtual std::vector<ShownBox> CaughtBoxes() = 0;
  // The error box's text for a folder without a phonetic.txt, in the system's words.
  virtual std::u16string MissingTableText(const std::string& folder) = 0;

  // The query field given `before`, the focus, and its cursor at `at`; then `text` put in as
  // `put` says. The field's cursor; where setting the field's text leaves it: at the text's end
  // (true) or at its start.
  virtual void PutIntoField(const std::u16string& before, int at, FieldPut put,
                            const std::u16string& text) = 0;
  virtual int FieldCursor() = 0;
  virtual bool SettingLeavesTheCursorAtTheEnd() const = 0;
  // The view's paragraphs and the lines its widget lays each out in.
  virtual std::vector<WidgetParagraph> ViewParagraphs() = 0;

  // The view widget's text as it holds it, its paragraphs' count, and the caret put at a
  // position of that text.
  virtual std::u16string ViewText() = 0;
  virtual int ViewParagraphCount() = 0;
  virtual void SetViewCaret(int position) = 0;
  // What the core's scan lists for `query` over the widget's text laid out in the widget's own
  // lines: the oracle a lookup through the window must agree with.
  virtual std::vector<std::u16string> CoreLines(const std::u16string& query) = 0;
  // Why the view's Big5 text is not its widget's text, encoded; empty when it is.
  virtual std::string ViewTextDisagreement() = 0;
};

// The driver of the platform the test program runs on.
std::unique_ptr<WindowDriver> NewDriver();

} // namespace testsupport
