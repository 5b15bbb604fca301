// The names assistive technology gives the view and the list, set through the system's
// annotation service (Dynamic Annotation). Wine's accessibility objects do not read annotations
// back and do not implement the annotation call, so there the test checks that the call reached
// the service; on Windows it checks that the service took the name and reads the name a screen
// reader reads.
#include "window_support.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <ios>

using namespace win32test;

namespace {
bool OnWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The name the control's accessible object gives, as assistive technology asks for it.
std::u16string AccessibleName(HWND window) {
  using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  static const HMODULE oleacc =
      LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const auto fromWindow = reinterpret_cast<FromWindow>(
      reinterpret_cast<void (*)()>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
  IAccessible* object = nullptr;
  if (!fromWindow ||
      FAILED(fromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                        reinterpret_cast<void**>(&object))) ||
      !object)
    return u"(no accessible object)";
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::u16string text;
  if (SUCCEEDED(object->get_accName(self, &name)) && name)
    text = reinterpret_cast<const char16_t*>(name);
  SysFreeString(name);
  object->Release();
  return text;
}
} // namespace

TEST(Win32Accessibility, TheViewAndTheListAreNamedForAssistiveTechnology) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  struct Case {
    const char* name;
    framework::TControl* control;
    const char16_t* accessibleName; // nullptr: none given, none set
  } cases[] = {
      {"RichEdit1", w->RichEdit1, u"注音表"},
      {"ListBox1", w->ListBox1, u"查詢結果"},
      {"Button1", w->Button1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* control = dynamic_cast<framework::win32::ControlWindow*>(c.control);
    ASSERT_NE(control, nullptr);
    const HRESULT result = control->AccessibleNameResult();
    if (!c.accessibleName) {
      EXPECT_EQ(result, S_FALSE);
    } else if (OnWine()) {
      // The service was made and asked (COM is up, the call reached it); Wine 8 answers that it
      // does not implement the call.
      EXPECT_TRUE(result == S_OK || result == E_NOTIMPL) << std::hex << result;
    } else {
      EXPECT_EQ(result, S_OK);
      EXPECT_EQ(AccessibleName(control->Handle()), c.accessibleName);
    }
  }
}
