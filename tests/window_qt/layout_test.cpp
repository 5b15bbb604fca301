// The window as the user sees it: bounds, captions, fonts and glyphs of every control, the
// window's frame, scrolling when small, the icon, scaling and the names assistive tools read.
#include "window_support.h"

#include "framework/qt/application.h"
#include "framework/qt/fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace windowtest;

namespace {

// The glyphs `text` gets in `font`: how many are missing, and the families drawing it.
struct Glyphs {
  int missing = 0;
  QSet<QString> families;
  qreal height = 0;
};
Glyphs Shape(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  Glyphs g;
  g.height = line.height();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    g.families.insert(run.rawFont().familyName());
    for (quint32 index : run.glyphIndexes())
      g.missing += index == 0;
  }
  return g;
}

int Scaled(const Form1Widgets& form, int v) {
  const double scale = QFontMetrics(form.window->font()).height() / 13.0;
  return static_cast<int>(std::lround(v * scale));
}

} // namespace

TEST(WindowLayout, EveryControlHasItsBoundsTextAndFontWithNoGlyphMissing) {
  Window w = CreateWithTable();
  const Form1Widgets& form = w.ui;
  const QString table =
      QString::fromStdU16String(lookup::big5::Decode(TableBig5())).replace("\r\n", "\n");
  struct Case {
    const char* name;
    QWidget* control;
    const char* className;
    QRect bounds;
    QString text;
    const char* family;
    int pixelSize;
    bool takesFocus;
  } cases[] = {
      // Its caption's size in its own font, where the layout puts it.
      {"Label1",
       form.Label1,
       "framework::qt::TLabel",
       {8, 8, QFontMetrics(form.Label1->font()).horizontalAdvance("請輸入欲查詢的中文字"),
        QFontMetrics(form.Label1->font()).height()},
       "請輸入欲查詢的中文字",
       "DejaVu Sans",
       11,
       false},
      {"Button1",
       form.Button1,
       "framework::qt::TButton",
       {136, 8, 65, 33},
       "查詢",
       "DejaVu Sans",
       11,
       true},
      {"Edit1", form.Edit1, "framework::qt::TEdit", {8, 24, 121, 21}, "", "DejaVu Sans", 11, true},
      {"RichEdit1",
       form.RichEdit1,
       "framework::qt::TRichEdit",
       {8, 176, 337, 225},
       table,
       "DejaVu Sans",
       11,
       true},
      {"ListBox1",
       form.ListBox1,
       "framework::qt::TListBox",
       {8, 48, 337, 121},
       "",
       "DejaVu Sans",
       11,
       true},
      {"Panel1",
       form.Panel1,
       "framework::qt::TPanel",
       {208, 8, 137, 33},
       "VORD 討論區 ",
       "Comic Neue",
       19,
       false},
  };
  const std::function<QString(QWidget*)> textOf = [&](QWidget* c) -> QString {
    if (c == form.Label1)
      return form.Label1->text();
    if (c == form.Button1)
      return form.Button1->text();
    if (c == form.Edit1)
      return form.Edit1->text();
    if (c == form.RichEdit1)
      return form.RichEdit1->toPlainText();
    if (c == form.ListBox1)
      return ListLines(*w.form).join("\n");
    return form.Panel1->Caption();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.control, nullptr);
    EXPECT_EQ(c.control->objectName(), c.name);
    EXPECT_STREQ(c.control->metaObject()->className(), c.className);
    EXPECT_EQ(c.control->parentWidget(), form.window->ClientArea());
    const QRect expected(Scaled(form, c.bounds.x()), Scaled(form, c.bounds.y()),
                         Scaled(form, c.bounds.width()), Scaled(form, c.bounds.height()));
    EXPECT_EQ(c.control->geometry(), expected);
    EXPECT_EQ(textOf(c.control), c.text);
    EXPECT_EQ(QFontInfo(c.control->font()).family(), c.family);
    EXPECT_EQ(c.control->font().pixelSize(), c.pixelSize);
    EXPECT_EQ(c.control->focusPolicy() != Qt::NoFocus, c.takesFocus);
    const Glyphs glyphs = Shape(c.text.left(200), c.control->font());
    EXPECT_EQ(glyphs.missing, 0);
    if (c.text.contains(QStringLiteral("查")) || c.text.contains(QStringLiteral("討"))) {
      EXPECT_TRUE(glyphs.families.contains(framework::qt::ChineseFontFamily()));
    }
  }
}

TEST(WindowLayout, CaptionsFitTheirControls) {
  Window w = CreateWithTable();
  struct Case {
    const char* name;
    QString text;
    QFont font;
    int width, height; // room inside the control
  } cases[] = {
      {"Label1", w->Label1->text(), w->Label1->font(), w->Label1->width(), w->Label1->height()},
      {"Button1", w->Button1->text(), w->Button1->font(), w->Button1->width() - 8,
       w->Button1->height() - 4},
      // Inside both bevels.
      {"Panel1", w->Panel1->Caption(), w->Panel1->font(), w->Panel1->width() - 4,
       w->Panel1->height() - 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(QFontMetrics(c.font).horizontalAdvance(c.text), c.width);
    EXPECT_LE(Shape(c.text, c.font).height, c.height);
  }
}

// The label's caption, in the faces that draw it (the Chinese one for every character here),
// fits the label in any font it is given, and the label stays where the layout puts it.
TEST(WindowLayout, TheLabelSizesItselfToItsCaptionInItsOwnFont) {
  Window w = CreateWithTable();
  framework::qt::TLabel& label = *w->Label1;
  for (int pixels : {11, 13, 16, 22}) {
    SCOPED_TRACE(pixels);
    QFont font = label.font();
    font.setPixelSize(pixels);
    label.setFont(font);
    const Glyphs glyphs = Shape(label.text(), label.font());
    EXPECT_TRUE(glyphs.families.contains(framework::qt::ChineseFontFamily()));
    EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(label.text()), label.width());
    EXPECT_LE(glyphs.height, label.height());
    EXPECT_EQ(label.pos(), QPoint(Scaled(w.ui, 8), Scaled(w.ui, 8)));
  }
}

TEST(WindowLayout, WindowHasItsCaptionBoundsFrameAndIcon) {
  Window w = CreateWithTable();
  const Form1Widgets& form = w.ui;
  ShowAndActivate(*w.form);
  EXPECT_EQ(form.window->windowTitle(), "Form1");
  EXPECT_EQ(form.window->objectName(), "Form1");
  // Offscreen there is no frame: the outer bounds are the window's own. On Wayland the window's
  // place is the compositor's, and its outer bounds hold the frame Qt draws.
  if (WindowSystemPlacesWindows()) {
    EXPECT_EQ(form.window->frameGeometry(), QRect(255, 183, Scaled(form, 358), Scaled(form, 440)));
  } else {
    EXPECT_EQ(form.window->frameGeometry().size(), QSize(Scaled(form, 358), Scaled(form, 440)));
  }
  const Qt::WindowFlags flags = form.window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_LT(form.window->minimumWidth(), 100); // sizeable
  EXPECT_EQ(form.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

  const QIcon icon = form.window->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(32, 32).toImage();
  EXPECT_EQ(image.size(), QSize(32, 32));
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 255)
        colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 2);
  EXPECT_LE(colours.size(), 16);
}

TEST(WindowLayout, ControlsStayPutAndScrollBarsReachTheRestWhenTheWindowIsSmall) {
  Window w = CreateWithTable();
  const Form1Widgets& form = w.ui;
  ShowAndActivate(*w.form);
  std::vector<QRect> before;
  const std::vector<QWidget*> controls = {form.Label1,    form.Button1,  form.Edit1,
                                          form.RichEdit1, form.ListBox1, form.Panel1};
  for (QWidget* c : controls)
    before.push_back(c->geometry());
  QScrollArea* scroller = form.window->Scroller();

  // The scroll area shows or hides its bars once the window system has resized the window.
  form.window->resize(600, 700);
  ASSERT_TRUE(WaitUntil([&form] { return form.window->size() == QSize(600, 700); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

  form.window->resize(200, 150);
  ASSERT_TRUE(WaitUntil([&form] { return form.window->size() == QSize(200, 150); }));
  QCoreApplication::processEvents();
  for (std::size_t i = 0; i < controls.size(); ++i)
    EXPECT_EQ(controls[i]->geometry(), before[i]);
  ASSERT_TRUE(scroller->horizontalScrollBar()->isVisible());
  ASSERT_TRUE(scroller->verticalScrollBar()->isVisible());
  // Scrolled to the far corner, the bottom right corner of the controls is in view.
  scroller->horizontalScrollBar()->setValue(scroller->horizontalScrollBar()->maximum());
  scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
  const QRect view = scroller->viewport()->rect();
  const QRect edit(form.RichEdit1->mapTo(scroller->viewport(), QPoint(0, 0)),
                   form.RichEdit1->size());
  EXPECT_TRUE(view.contains(edit.bottomRight()))
      << "edit ends at " << edit.right() << "," << edit.bottom();
  // The rightmost controls' right edge is in view too.
  EXPECT_LE(form.ListBox1->mapTo(scroller->viewport(), QPoint(form.ListBox1->width(), 0)).x(),
            view.right() + 1);
  scroller->horizontalScrollBar()->setValue(0);
  scroller->verticalScrollBar()->setValue(0);
  EXPECT_EQ(form.Label1->mapTo(scroller->viewport(), QPoint(0, 0)), form.Label1->pos());
}

TEST(WindowLayout, PanelDrawsARaisedOuterAndALoweredInnerBevel) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const QImage image = w->Panel1->grab().toImage();
  const QPalette p = w->Panel1->palette();
  const QRgb light = p.color(QPalette::Light).rgb(), dark = p.color(QPalette::Dark).rgb();
  const int r = image.width() - 1, b = image.height() - 1;
  struct Case {
    const char* where;
    QPoint at;
    QRgb colour;
  } cases[] = {
      {"outer top left", {0, 0}, light},         {"outer bottom right", {r, b}, dark},
      {"inner top left", {1, 1}, dark},          {"inner bottom right", {r - 1, b - 1}, light},
      {"outer left, middle", {0, b / 2}, light}, {"inner left, middle", {1, b / 2}, dark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(image.pixel(c.at), c.colour);
  }
  EXPECT_EQ(w->Panel1->CaptionAlignment(), Qt::AlignHCenter);
}

// What an assistive tool sees: each control, found by walking the window's tree by its role and
// name, is the only one of that role and name; only the controls in the tab order take the focus.
TEST(WindowLayout, AssistiveToolsFindEveryControlByItsRoleAndName) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  struct Case {
    QWidget* control;
    QAccessible::Role role;
    QString name;
    bool focusable;
  } cases[] = {
      {w->Label1, QAccessible::StaticText, "請輸入欲查詢的中文字", false},
      {w->Edit1, QAccessible::EditableText, "請輸入欲查詢的中文字", true},
      {w->Button1, QAccessible::Button, "查詢", true},
      {w->ListBox1, QAccessible::List, "查詢結果", true},
      {w->RichEdit1, QAccessible::EditableText, "注音表", true},
      {w->Panel1, QAccessible::StaticText, "VORD 討論區 ", false},
  };
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w->window);
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.control);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), c.role);
    EXPECT_EQ(a->text(QAccessible::Name), c.name);
    EXPECT_EQ(a->state().focusable, c.focusable);
    EXPECT_FALSE(a->state().invisible);
    QObjectList found;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
      if (node->role() == c.role && node->text(QAccessible::Name) == c.name)
        found.append(node->object());
      for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
          walk(child);
    };
    walk(window);
    EXPECT_EQ(found, QObjectList{c.control});
  }
  EXPECT_EQ(w->Label1->buddy(), w->Edit1);
}

// A window of its own design whose stored text height differs from what its font measures:
// every size and every control's position scale by measured over stored.
namespace {
struct ScaledForm : framework::TForm {
  framework::TButton* Button = nullptr;
  framework::TListBox* List = nullptr;
  explicit ScaledForm(int textHeight) {
    using namespace framework;
    ReadDescription(
        FormDescription("Scaled")
            .Bounds(10, 20, 200, 100)
            .TextHeight(textHeight)
            .Add(Describe(&ScaledForm::Button, "Button").Bounds(10, 20, 30, 40))
            .Add(Describe(&ScaledForm::List, "List").Bounds(5, 6, 50, 60).ItemHeight(10)));
  }
};
} // namespace

TEST(WindowLayout, ScalesByMeasuredOverStoredTextHeight) {
  const int measured = QFontMetrics(framework::qt::DesignFont(
                                        {"MS Sans Serif", -11, framework::DEFAULT_CHARSET}, 96))
                           .height();
  struct Case {
    int stored;
    double scale;
  } cases[] = {
      {measured, 1.0}, {measured * 2, 0.5}, {measured / 2, measured / double(measured / 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ScaledForm form(c.stored);
    const auto s = [&](int v) { return static_cast<int>(std::lround(v * c.scale)); };
    const auto* button = static_cast<framework::qt::TButton*>(form.Button);
    const auto* list = static_cast<framework::qt::TListBox*>(form.List);
    EXPECT_DOUBLE_EQ(form.Window().Scale(), c.scale);
    EXPECT_EQ(button->geometry(), QRect(s(10), s(20), s(30), s(40)));
    EXPECT_EQ(list->geometry(), QRect(s(5), s(6), s(50), s(60)));
    EXPECT_EQ(list->ItemHeight(), s(10));
    EXPECT_EQ(form.Window().pos(), QPoint(10, 20)); // the window's place is not scaled
    EXPECT_EQ(form.Window().size(), QSize(s(200), s(100)));
  }
}

TEST(WindowLayout, ListKeepsItsOrderCutsWideLinesAndScrollsOnlyWhenFull) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  framework::qt::TListBox& list = *w->ListBox1;
  for (const char16_t* line : {u"第 9 列", u"第 10 列", u"第 1 列"})
    list.Items->Add(line);
  EXPECT_EQ(ListLines(*w.form), QStringList({"第 9 列", "第 10 列", "第 1 列"}));
  // Asking for a line's place lays the lines out; the bars then show or hide in a queued call.
  EXPECT_EQ(list.visualItemRect(list.item(0)).height(), Scaled(w.ui, 13));
  QCoreApplication::processEvents();
  EXPECT_FALSE(list.verticalScrollBar()->isVisible());

  // A line far wider than the list: cut at the edge, no ellipsis, no horizontal scrolling.
  const QString wide = QString(200, QChar(u'龍'));
  list.Items->Add(wide.toStdU16String());
  EXPECT_EQ(list.textElideMode(), Qt::ElideNone);
  const int rows = list.viewport()->height() / Scaled(w.ui, 13);
  for (int i = list.count(); i <= rows; ++i)
    list.Items->Add(u"x");
  EXPECT_TRUE(WaitUntil([&list] { return list.verticalScrollBar()->isVisible(); }));
  EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
  EXPECT_EQ(list.item(3)->text(), wide);

  // Choosing a line does nothing but select it.
  const QString table = w->RichEdit1->toPlainText();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    list.visualItemRect(list.item(1)).center());
  EXPECT_EQ(list.count(), rows + 1);
  EXPECT_EQ(w->RichEdit1->toPlainText(), table);
  EXPECT_EQ(w->RichEdit1->SelStart(), 0);
}

// The rules every window layer builds a form by: each control in its field, a button's OnClick
// bound to the window's handler, OnCreate run once (inside the window class's constructor with
// OldCreateOrder, after it without), and Tab in the order of the numbers, equal numbers in the
// description's order.
namespace {
struct RulesForm : framework::TForm {
  framework::TButton* A = nullptr;
  framework::TButton* B = nullptr;
  framework::TEdit* C = nullptr;
  int creates = 0, clicks = 0;
  bool constructing = true, createdConstructing = false;
  framework::TObject* clickedBy = nullptr;

  static framework::FormDescription Description(bool oldCreateOrder) {
    using namespace framework;
    return FormDescription("Rules")
        .Bounds(10, 20, 200, 100)
        .OldCreateOrder(oldCreateOrder)
        .OnCreate(Handler(&RulesForm::FormCreate))
        .Add(Describe(&RulesForm::A, "A").Bounds(5, 5, 40, 20).TabOrder(1))
        .Add(Describe(&RulesForm::B, "B")
                 .Bounds(50, 5, 40, 20)
                 .TabOrder(0)
                 .OnClick(Handler(&RulesForm::BClick)))
        .Add(Describe(&RulesForm::C, "C").Bounds(95, 5, 40, 20).TabOrder(1));
  }
  explicit RulesForm(bool oldCreateOrder) {
    ReadDescription(Description(oldCreateOrder));
    constructing = false;
  }
  void FormCreate(framework::TObject*) {
    ++creates;
    createdConstructing = constructing;
  }
  void BClick(framework::TObject* sender) {
    ++clicks;
    clickedBy = sender;
  }
};
template <bool Old> struct RulesFormOf : RulesForm {
  RulesFormOf() : RulesForm(Old) {}
};
} // namespace

TEST(WindowLayout, FormsAreBuiltByTheSharedRules) {
  EXPECT_EQ(framework::TabOrder(RulesForm::Description(false)),
            (std::vector<std::size_t>{1, 0, 2}));
  const auto check = [](RulesForm& form, bool oldCreateOrder) {
    SCOPED_TRACE(oldCreateOrder ? "OldCreateOrder" : "OnCreate after the constructor");
    EXPECT_EQ(form.creates, 1);
    EXPECT_EQ(form.createdConstructing, oldCreateOrder);
    ASSERT_TRUE(form.A && form.B && form.C);
    auto* b = dynamic_cast<QPushButton*>(form.B);
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.clickedBy, form.B);
    EXPECT_EQ(b->nextInFocusChain(), dynamic_cast<QWidget*>(form.A));
    EXPECT_EQ(dynamic_cast<QWidget*>(form.A)->nextInFocusChain(), dynamic_cast<QWidget*>(form.C));
  };
  RulesFormOf<false>* later = nullptr;
  framework::Application->CreateForm(later);
  std::unique_ptr<RulesForm> ownedLater(later);
  check(*later, false);
  RulesFormOf<true>* old = nullptr;
  framework::Application->CreateForm(old);
  std::unique_ptr<RulesForm> ownedOld(old);
  check(*old, true);
}
