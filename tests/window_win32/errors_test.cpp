// The error display and the guards: the box (text, caption, icon, button, owner, the other
// windows disabled), the start without a table and with other open failures, and errors
// leaving an event handler.
#include "throwing_form.h"
#include "window_support.h"

#include "framework/sysutils.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace win32test;
using framework::win32::SystemErrorText;
using framework::win32::Utf16;
using framework::win32::Wide;

// Each case starts a form in a fresh scratch folder prepared its own way. A case whose error is 0
// expects no box at all. Every other case expects exactly one box, whose text equals OpenErrorBox
// built from the start folder and that system error code.
TEST(Win32Errors, EveryOpenFailureNamesThePathAndWindowsOwnReason) {
  struct Case {
    const char* name;
    std::function<void(testsupport::ScratchDir&)> prepare;
    DWORD error;                  // 0: the table loads
    const char* folder = nullptr; // a folder of the scratch folder to start in
  } cases[] = {
      {"missing", [](testsupport::ScratchDir&) {}, ERROR_FILE_NOT_FOUND},
      {"a folder named phonetic.txt",
       [](testsupport::ScratchDir& d) {
         // A folder stands where the table file should be, so the open fails with
         // ERROR_ACCESS_DENIED rather than ERROR_FILE_NOT_FOUND.
         CreateDirectoryW(Wide(lookup::big5::FromUtf8(d.path() + "\\phonetic.txt")).c_str(),
                          nullptr);
       },
       ERROR_ACCESS_DENIED},
      {"empty", [](testsupport::ScratchDir& d) { d.Write("phonetic.txt", ""); }, 0},
      {"in a folder named outside code page 950, missing",
       [](testsupport::ScratchDir& d) {
         // The folder's name holds characters outside code page 950, so the path goes to
         // CreateDirectoryW as a wide string. The box must still name the path when the table is
         // missing there.
         CreateDirectoryW(Wide(lookup::big5::FromUtf8(d.path() + "\\표-ø-ß")).c_str(), nullptr);
       },
       ERROR_FILE_NOT_FOUND, "표-ø-ß"},
      {"in a folder named outside code page 950",
       [](testsupport::ScratchDir& d) {
         CreateDirectoryW(Wide(lookup::big5::FromUtf8(d.path() + "\\표-ø-ß")).c_str(), nullptr);
         d.Write("표-ø-ß\\phonetic.txt", TableBig5());
       },
       0, "표-ø-ß"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    c.prepare(dir);
    // When the case names a subfolder, the form starts in it, and the expected box text is built
    // from the same string.
    const std::string folder = c.folder ? dir.path() + "\\" + c.folder : dir.path();
    BoxCatcher catcher;
    // The catcher exists before the form is created, so a box shown while the table loads is
    // recorded.
    std::unique_ptr<TForm1> form = CreateIn(folder);
    if (c.error == 0) {
      EXPECT_TRUE(catcher.boxes().empty());
      continue;
    }
    // This is an ASSERT so that boxes()[0] is never read from an empty list.
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, OpenErrorBox(folder, c.error));
  }
}

TEST(Win32Errors, ATableAnotherProgramHoldsOpenForWritingIsNotRead) {
  testsupport::ScratchDir dir;
  const std::string path = dir.Write("phonetic.txt", TableBig5());
  // The file is held open for writing while the form loads. The expected ERROR_SHARING_VIOLATION
  // arises only when the program's own open refuses to share writing with this handle.
  HANDLE writer =
      CreateFileW(Wide(lookup::big5::FromUtf8(path)).c_str(), GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  BoxCatcher catcher;
  std::unique_ptr<TForm1> form = CreateIn(dir.path());
  // The handle is closed only after the form exists, so the whole load sees the writer. It is
  // closed before the assertions, so a failing ASSERT does not leave it open.
  CloseHandle(writer);
  ASSERT_EQ(catcher.boxes().size(), 1u);
  EXPECT_EQ(catcher.boxes()[0].text, OpenErrorBox(dir.path(), ERROR_SHARING_VIOLATION));
  // Nothing was read: the view stays empty.
  EXPECT_EQ(form->RichEdit1->Text(), "");
}

TEST(Win32Errors, AnErrorLeavingAHandlerIsShownModallyAndTheWindowGoesOn) {
  // Another window of the program, disabled while the box shows.
  Window other = CreateWithTable();
  ShowAndActivate(*other.form);
  ThrowingForm* form = nullptr;
  // CreateForm sets form; owned deletes it at the end of the test.
  framework::Application->CreateForm(form);
  std::unique_ptr<ThrowingForm> owned(form);
  const HWND window = form->Window().Handle();
  form->Window().Show(SW_SHOWNORMAL);
  SetForegroundWindow(window);
  Pump();
  // These are preconditions. The form is active and its button focused, so Enter below presses the
  // button through dialog navigation.
  ASSERT_EQ(GetActiveWindow(), window);
  ASSERT_EQ(GetFocus(), HandleOf(form->Button));

  // The box text ends in exactly one full stop: "Boom" becomes "Boom.", "Ends." stays "Ends.", and
  // a thrown non-exception such as 42 becomes "Unknown error."
  struct Case {
    const char* name;
    std::function<void()> thrower;
    std::u16string text;
  } cases[] = {
      {"an error", [] { throw std::runtime_error("Boom"); }, u"Boom."},
      {"a framework error", [] { throw framework::EOutOfResources("Unable to insert a line"); },
       u"Unable to insert a line."},
      {"ending in a full stop", [] { throw std::runtime_error("Ends."); }, u"Ends."},
      {"in Chinese", [] { throw std::runtime_error("以中文結尾"); }, u"以中文結尾."},
      {"not an exception class", [] { throw 42; }, u"Unknown error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->thrower = c.thrower;
    BoxCatcher catcher;
    bool otherEnabled = true, formEnabled = true;
    // The enabled states are sampled while the box is up, because once it closes both windows are
    // enabled again.
    catcher.whileShown = [&](HWND) {
      otherEnabled = IsWindowEnabled(FormHandle(*other.form));
      formEnabled = IsWindowEnabled(window);
    };
    const int clicks = form->clicks;
    Key(VK_RETURN); // on the button, through the message loop
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(form->clicks, clicks + 1);
    const Box& box = catcher.boxes()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, framework::Application->Title());
    EXPECT_EQ(box.icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(box.buttons, std::vector<std::u16string>{u"OK"});
    EXPECT_EQ(box.owner, window);
    EXPECT_TRUE(box.enabledWindows.empty()) << box.enabledWindows.size() << " left enabled";
    EXPECT_FALSE(otherEnabled);
    EXPECT_FALSE(formEnabled);
    // Afterwards: every window enabled, the window active with its focus where it was.
    Pump();
    // After pumping, both windows are enabled again, and activation and focus are back on the form
    // and its button.
    EXPECT_TRUE(IsWindowEnabled(FormHandle(*other.form)));
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), HandleOf(form->Button));
  }
  // And it goes on working.
  Key(VK_TAB);
  // Tab moved the focus from the button to the field, so typing there shows the window still takes
  // input after all five errors.
  Type(u"ok");
  EXPECT_EQ(form->Edit->Text(), u"ok");
}
