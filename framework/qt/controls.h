// The simple controls a window is made of: label, button, single-line edit, list and panel.
#pragma once

#include "framework/qt/form_description.h"
#include "lookup/lookup_scan.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <string>

namespace framework {

// Settings every control takes from its description (bounds already scaled): name, bounds,
// font for a screen of `pixelsPerInch`, tab stop, accessible name.
void ApplyCommon(QWidget& control, const ControlDescription& d, double pixelsPerInch);

// A caption; never takes the focus.
class TLabel : public QLabel {
  Q_OBJECT
public:
  static constexpr ControlClass kClass = ControlClass::Label;
  explicit TLabel(QWidget* parent);
  void Apply(const ControlDescription& d);
};

// A push button. Space or Enter while it has the focus clicks it; it is no window's default
// button, so Enter elsewhere does not.
class TButton : public QPushButton {
  Q_OBJECT
public:
  static constexpr ControlClass kClass = ControlClass::Button;
  explicit TButton(QWidget* parent);
  void Apply(const ControlDescription& d);

  TNotifyEvent OnClick; // dispatched under the event guard

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A single-line edit. It keeps only what comes before the first line break of text pasted or
// set into it. With AutoSelect it selects its whole text when it gets the focus other than by a
// mouse click.
class TEdit : public QLineEdit {
  Q_OBJECT
public:
  static constexpr ControlClass kClass = ControlClass::Edit;
  explicit TEdit(QWidget* parent);
  void Apply(const ControlDescription& d);

  std::u16string Text() const;
  void SetText(const std::u16string& text);

  bool AutoSelect = true;

protected:
  void focusInEvent(QFocusEvent* event) override;
};

class TListBox;

// TListBox's lines, as the lookup writes them: Big5, shown decoded.
class TListBoxItems : public lookup::ResultList {
public:
  explicit TListBoxItems(TListBox& list) : list_(list) {}
  void Clear() override;
  void Add(const std::string& big5Line) override;
  int Count() const;
  QString Strings(int index) const;

private:
  TListBox& list_;
};

// A list of lines, one row of ItemHeight pixels each; lines wider than the list are cut at its
// edge, and a vertical scroll bar appears when the lines outnumber the rows.
class TListBox : public QListWidget {
  Q_OBJECT
public:
  static constexpr ControlClass kClass = ControlClass::ListBox;
  explicit TListBox(QWidget* parent);
  ~TListBox() override;
  void Apply(const ControlDescription& d);

  TListBoxItems* const Items;
  int ItemHeight() const { return itemHeight_; }

private:
  int itemHeight_ = 13;
};

// A panel: its caption between an outer and an inner bevel; never takes the focus.
class TPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr ControlClass kClass = ControlClass::Panel;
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

} // namespace framework
