// Label, button, edit, list and panel over their Qt widgets.
#include "framework/qt/controls.h"

#include "framework/application.h"
#include "framework/qt/fonts.h"
#include "framework/qt/text.h"
#include "lookup/table_file.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QValidator>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace framework::qt {

void ApplyCommon(QWidget& control, const ControlDescription& d, double pixelsPerInch) {
  control.setObjectName(QString::fromStdString(d.name));
  control.setGeometry(d.left, d.top, d.width, d.height);
  if (d.font)
    control.setFont(DesignFont(*d.font, pixelsPerInch));
  if (!d.tabStop)
    control.setFocusPolicy(static_cast<Qt::FocusPolicy>(control.focusPolicy() & ~Qt::TabFocus));
  if (!d.accessibleName.empty())
    control.setAccessibleName(QString::fromStdU16String(d.accessibleName));
}

// --- TLabel ---

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::Apply(const ControlDescription& d) {
  setText(QString::fromStdU16String(d.caption));
  FitCaption();
}

void TLabel::FitCaption() { resize(sizeHint()); }

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange)
    FitCaption();
}

// --- TButton ---

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (!OnClick)
      return;
    // The window answers nothing until the click's work is done: the wait cursor says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Guarded([this] { OnClick(this); });
    QApplication::restoreOverrideCursor();
  });
}

void TButton::Apply(const ControlDescription& d) { setText(QString::fromStdU16String(d.caption)); }

void TButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

// --- TEdit ---

namespace {
// A single-line field's rule (KeepFirstLine) for what is put into it, however it comes in.
class SingleLineValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    std::u16string text = input.toStdU16String();
    auto cursor = static_cast<std::size_t>(pos);
    KeepFirstLine(text, cursor);
    if (text.size() != static_cast<std::size_t>(input.size())) {
      input = AsQString(text);
      pos = static_cast<int>(cursor);
    }
    return Acceptable;
  }
};
} // namespace

bool IsContextMenuKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void OpenContextMenuByKeyboard(QWidget& control, const QPoint& at) {
  if (QApplication::activePopupWidget())
    return;
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, control.mapToGlobal(at));
  QApplication::sendEvent(&control, &menu);
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setValidator(new SingleLineValidator(this));
  // The field has no length limit of its own (the widget's default cuts at 32,767).
  setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::Apply(const ControlDescription& d) {
  SetText(d.caption);
  AutoSelect = d.autoSelect;
}

std::u16string TEdit::Text() const { return text().toStdU16String(); }

void TEdit::SetText(const std::u16string& text) { setText(AsQString(text)); }

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (IsContextMenuKey(*event)) {
    event->accept();
    OpenContextMenuByKeyboard(*this, cursorRect().center());
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (AutoSelect && event->reason() != Qt::MouseFocusReason &&
      event->reason() != Qt::PopupFocusReason)
    selectAll();
}

// --- TListBox ---

namespace {
// Rows of a fixed height, as the list's ItemHeight says.
class FixedRowDelegate : public QStyledItemDelegate {
public:
  FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

private:
  int height_;
};
} // namespace

void TListBoxItems::Clear() { list_.clear(); }

void TListBoxItems::Add(const std::u16string& line) {
  list_.addItem(QString::fromStdU16String(line));
}

int TListBoxItems::Count() const { return list_.count(); }

std::u16string TListBoxItems::Strings(int index) const {
  const QListWidgetItem* item = list_.item(index);
  return item ? item->text().toStdU16String() : std::u16string();
}

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent), framework::TListBox(*new TListBoxItems(*this)) {
  setFocusPolicy(Qt::StrongFocus);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setItemDelegate(new FixedRowDelegate(itemHeight_, this));
}

TListBox::~TListBox() { delete Items; }

void TListBox::Apply(const ControlDescription& d) {
  setSortingEnabled(d.sorted);
  itemHeight_ = d.itemHeight;
  delete itemDelegate();
  setItemDelegate(new FixedRowDelegate(itemHeight_, this));
}

int TListBox::SelectedLine() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

void TListBox::Copy(ListCopy command, int at) {
  if (!ListCopyAvailable(command, count(), at))
    return;
  const auto line = [this](int i) { return item(i)->text().toStdU16String(); };
  // Qt writes the platform's own line breaks to its clipboard.
  QGuiApplication::clipboard()->setText(
      QString::fromStdU16String(ListCopyText(command, count(), at, line, u"\n")));
}

// By mouse the menu acts on the line under the pointer (the press has selected it; over no line
// there is none to copy); from the keyboard on the selected line, beside which it opens. The
// viewport's events reach this handler in the viewport's coordinates.
void TListBox::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (event->reason() == QContextMenuEvent::Mouse)
    ShowMenu(event->globalPos(), indexAt(event->pos()).row());
  else if (!menu_) // not the menu key's own menu again, where the window system sends both
    ShowMenuForSelection();
}

void TListBox::ShowMenuForSelection() {
  const int at = SelectedLine();
  const QPoint where = at >= 0 ? viewport()->mapToGlobal(visualItemRect(item(at)).center())
                               : mapToGlobal(QPoint(0, 0));
  ShowMenu(where, at);
}

void TListBox::ShowMenu(const QPoint& where, int at) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (ListCopy command : {ListCopy::Line, ListCopy::AllLines}) {
    const std::u16string_view caption = ListCopyCaption(command);
    QAction* action =
        menu->addAction(QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())));
    action->setEnabled(ListCopyAvailable(command, count(), at));
    connect(action, &QAction::triggered, this, [this, command, at] { Copy(command, at); });
    if (command == ListCopy::Line) {
      // Shown as the key that copies the selected line; the menu's own copy is of `at`.
      action->setShortcut(QKeySequence::Copy);
      action->setShortcutContext(Qt::WidgetShortcut);
      action->setShortcutVisibleInContextMenu(true);
    }
  }
  menu_ = menu;
  menu->popup(where);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy(ListCopy::Line, CopyKeyLine(SelectedLine(), currentRow()));
    event->accept();
    return;
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (IsContextMenuKey(*event)) {
    event->accept();
    ShowMenuForSelection();
    return;
  }
  QListWidget::keyPressEvent(event);
  // A move that ends where it began (the first line, the only one) selects it all the same, as
  // it selects the line it moves to.
  switch (event->key()) {
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_Home:
  case Qt::Key_End:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    if (modifiers == Qt::NoModifier && selectedItems().isEmpty() && currentItem())
      setCurrentItem(currentItem(), QItemSelectionModel::ClearAndSelect);
    break;
  default:
    break;
  }
}

// --- TPanel ---

namespace {
// The panel as assistive tools see it: a label whose text is its caption, as a TLabel is, and
// which takes no focus. Without it the panel would be an anonymous client area.
class PanelAccessible : public QAccessibleWidget {
public:
  explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<const TPanel*>(widget())->Caption();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* PanelAccessibleFactory(const QString&, QObject* object) {
  if (auto* panel = qobject_cast<TPanel*>(object))
    return new PanelAccessible(panel);
  return nullptr;
}
} // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  static const bool factoryInstalled = (QAccessible::installFactory(PanelAccessibleFactory), true);
  (void)factoryInstalled;
  setFocusPolicy(Qt::NoFocus);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
}

void TPanel::Apply(const ControlDescription& d) {
  caption_ = QString::fromStdU16String(d.caption);
  bevelInner_ = d.bevelInner;
  bevelOuter_ = d.bevelOuter;
  bevelWidth_ = d.bevelWidth;
  alignment_ = d.alignment == taLeftJustify    ? Qt::AlignLeft
               : d.alignment == taRightJustify ? Qt::AlignRight
                                               : Qt::AlignHCenter;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  // Outer bevel first, the inner one inside it.
  for (TBevelCut cut : {bevelOuter_, bevelInner_}) {
    if (cut == bvNone)
      continue;
    qDrawShadePanel(&painter, r, palette(), cut == bvLowered, bevelWidth_);
    r.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
  }
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(r, static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine,
                   caption_);
}

} // namespace framework::qt
