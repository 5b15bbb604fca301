// The simple controls a window is made of over their Qt widgets: label, button, single-line
// edit, list and panel. Each is the program's control (framework/controls.h) and a widget.
#pragma once

#include "framework/controls.h"
#include "framework/list_copy.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <string>

namespace framework::qt {

// Settings every control takes from its description (bounds already scaled): name, bounds,
// font for a screen of `pixelsPerInch`, tab stop, accessible name.
void ApplyCommon(QWidget& control, const ControlDescription& d, double pixelsPerInch);

// The keyboard's context-menu keys, on every window system: the menu key alone, or Shift+F10.
bool IsContextMenuKey(const QKeyEvent& event);
// The context menu of `control` opened from the keyboard, at `at` (its own coordinates), unless
// a menu already shows (the window system may send its own context-menu event for the key).
void OpenContextMenuByKeyboard(QWidget& control, const QPoint& at);

// A caption that sizes itself to its text in its own font, the faces that draw its characters
// included, whenever the font changes; its left and top stay where the layout puts them. Never
// takes the focus.
class TLabel : public QLabel, public framework::TLabel {
  Q_OBJECT
public:
  explicit TLabel(QWidget* parent);
  void Apply(const ControlDescription& d);

protected:
  void changeEvent(QEvent* event) override;

private:
  void FitCaption();
};

// A push button. Space or Enter while it has the focus clicks it; it is no window's default
// button, so Enter elsewhere does not.
class TButton : public QPushButton, public framework::TButton {
  Q_OBJECT
public:
  explicit TButton(QWidget* parent);
  void Apply(const ControlDescription& d);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A single-line edit. It keeps only what comes before the first line break of text pasted or
// set into it. With AutoSelect it selects its whole text when it gets the focus other than by a
// mouse click. The context-menu keys open its edit menu at the caret.
class TEdit : public QLineEdit, public framework::TEdit {
  Q_OBJECT
public:
  explicit TEdit(QWidget* parent);
  void Apply(const ControlDescription& d);

  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;

protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class TListBox;

// TListBox's lines, as the lookup writes them: Big5, shown decoded.
class TListBoxItems : public TStrings {
public:
  explicit TListBoxItems(TListBox& list) : list_(list) {}
  void Clear() override;
  void Add(const std::u16string& line) override;
  int Count() const override;
  std::u16string Strings(int index) const override;

private:
  TListBox& list_;
};

// A list of lines, one row of ItemHeight pixels each; lines wider than the list are cut at its
// edge, and a vertical scroll bar appears when the lines outnumber the rows. Its context menu
// copies the line under the pointer (which the right click selects) or every line; the menu key
// and Shift+F10 open it for the selected line; the copy key copies the selected line, or with
// none selected the current (framed) one. Copying
// changes neither the lines nor the selection. A move by Up, Down, Home or End selects the line
// it ends on, the one it started on included.
class TListBox : public QListWidget, public framework::TListBox {
  Q_OBJECT
public:
  explicit TListBox(QWidget* parent);
  ~TListBox() override;
  void Apply(const ControlDescription& d);

  int ItemHeight() const { return itemHeight_; }

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int SelectedLine() const; // -1 when no line is selected
  void Copy(ListCopy command, int at);
  // The menu at `where` (global), acting on line `at` (-1: none); from the keyboard for the
  // selected line, beside it.
  void ShowMenu(const QPoint& where, int at);
  void ShowMenuForSelection();

  QPointer<QMenu> menu_; // while it shows

  int itemHeight_ = 13;
};

// A panel: its caption between an outer and an inner bevel; never takes the focus. Assistive
// tools see a label named by its caption (or by its accessible name, when it has one).
class TPanel : public QWidget, public framework::TPanel {
  Q_OBJECT
public:
  explicit TPanel(QWidget* parent);
  void Apply(const ControlDescription& d);

  QString Caption() const { return caption_; }
  TBevelCut BevelInner() const { return bevelInner_; }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  int BevelWidth() const { return bevelWidth_; }
  Qt::Alignment CaptionAlignment() const { return alignment_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString caption_;
  TBevelCut bevelInner_ = bvNone, bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  Qt::Alignment alignment_ = Qt::AlignCenter;
};

} // namespace framework::qt
