// The error display and the guards: the box's text and caption rules, the start without a
// table, and errors leaving an event handler or any other event.
#include "window_support.h"

#include "framework/qt/application.h"
#include "framework/qt/forms.h"
#include "framework/sysutils.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace windowtest;

TEST(WindowErrors, TextEndsInAFullStopUnlessItEndsInOneOrInACharacterBeforeIt) {
  struct Case {
    QString message, shown;
  } cases[] = {
      {"", ""},
      {"Failed to Load Stream", "Failed to Load Stream."},
      {"Ends in a full stop.", "Ends in a full stop."},
      {"Ends in a blank ", "Ends in a blank "},
      {"Ends in a bang!", "Ends in a bang!"},
      {"Ends in a comma,", "Ends in a comma,"},
      {"Ends in (a parenthesis)", "Ends in (a parenthesis)"},
      {"Ends in a hyphen-", "Ends in a hyphen-"},
      {"Ends in a slash/", "Ends in a slash/."},
      {"Ends in a digit 7", "Ends in a digit 7."},
      {"Ends in a quote \"", "Ends in a quote \""},
      {"以中文結尾", "以中文結尾."},
      {"全形句號。", "全形句號。."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    EXPECT_EQ(QString::fromStdU16String(framework::ErrorBoxText(c.message.toStdU16String())),
              c.shown);
  }
}

// What only Qt's box and loop show of a start without a table (the rest:
// support/window_scenarios.cpp): the box is modal to the whole program and has no parent, and
// the window then comes up through the message loop, empty, and works.
TEST(WindowErrors, WithoutATableTheBoxIsModalToTheProgramAndRunShowsTheWindow) {
  BoxCatcher catcher;
  Window w = CreateWithoutTable();
  ASSERT_EQ(catcher.boxes().size(), 1u);
  const Box& box = catcher.boxes()[0];
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_FALSE(box.hasParent);

  const Form1Widgets& form = w.ui;
  bool checked = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(form.window->isVisible());
    EXPECT_TRUE(WaitForActive(form.window));
    EXPECT_EQ(form.Edit1->text(), "");
    EXPECT_EQ(form.RichEdit1->toPlainText(), "");
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_EQ(ClickLookup(*w.form, "八"), QStringList());
    form.RichEdit1->setPlainText(QString::fromUtf8("ㄅㄚ=八"));
    EXPECT_EQ(ClickLookup(*w.form, "八").size(), 1);
    checked = true;
    form.window->close();
  });
  ASSERT_EQ(framework::Application->MainForm(), w.form.get());
  framework::Application->Run();
  EXPECT_TRUE(checked);
  EXPECT_EQ(catcher.boxes().size(), 1u);
}

TEST(WindowErrors, AnErrorLeavingAHandlerIsShownAndTheProgramGoesOn) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const framework::TNotifyEvent lookup = w->Button1->OnClick;
  struct Case {
    const char* name;
    std::function<void()> fail;
    std::function<void()> raise; // how the event comes
    QString shown;
  } cases[] = {
      {"the list refusing a line by a click",
       [] { throw framework::EOutOfResources("Unable to insert a line"); },
       [&] { QTest::mouseClick(w->Button1, Qt::LeftButton); }, "Unable to insert a line."},
      {"any error by the Space key", [] { throw std::runtime_error("Out of memory"); },
       [&] { QTest::keyClick(w->Button1, Qt::Key_Space); }, "Out of memory."},
      {"something not an exception class", [] { throw 42; },
       [&] { QTest::keyClick(w->Button1, Qt::Key_Return); }, "Unknown error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCatcher catcher;
    w->Button1->OnClick = [&c](framework::TObject*) { c.fail(); };
    w->Button1->setFocus();
    c.raise();
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, c.shown);
    EXPECT_EQ(catcher.boxes()[0].title, "window_tests");
    EXPECT_EQ(catcher.boxes()[0].icon, QMessageBox::Critical);
    // The window and the focus it had are back.
    EXPECT_TRUE(WaitForActive(w->window));
    EXPECT_TRUE(w->Button1->hasFocus());
  }
  // Still running, and the button still looks up once its handler is back.
  w->Button1->OnClick = lookup;
  EXPECT_EQ(ClickLookup(*w.form, "媽").size(), 1);
}

namespace {
// An object whose event handling fails, outside any control's handler.
class Failing : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User)
      throw std::runtime_error("Event failed");
    return QObject::event(e);
  }
};
} // namespace

TEST(WindowErrors, NoErrorCrossesTheMessageLoop) {
  BoxCatcher catcher;
  Failing failing;
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
  ASSERT_TRUE(WaitUntil([&catcher] { return catcher.boxes().size() >= 2; }))
      << catcher.boxes().size() << " boxes";
  EXPECT_EQ(catcher.boxes().size(), 2u);
  EXPECT_EQ(catcher.boxes()[0].text, "Event failed.");
}
