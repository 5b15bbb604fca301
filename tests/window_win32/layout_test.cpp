// The window as the user sees it: the form and every control against the description, fonts
// with no glyph missing, scrolling when small, the panel's bevels, and the program's icon.
#include "window_support.h"

#include "framework/win32/fonts.h"
#include "lookup/table_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace win32test;
using framework::ControlClass;
using framework::win32::MissingGlyphs;
using framework::win32::Utf16;
using framework::win32::WindowText;

namespace {

RECT ClientBounds(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  return lf;
}

int ScreenPpi() {
  HDC dc = GetDC(nullptr);
  const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return ppi;
}

std::u16string TextOfFile(const std::string& path) { return lookup::LoadTableFile(path).text; }

// A window's caption measured in its own font.
SIZE CaptionExtent(HWND window) {
  const std::wstring caption = WindowText(window);
  HDC dc = GetDC(window);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return extent;
}

// The size a control has: the label its caption's, every other control the layout's.
SIZE ExpectedSize(HWND control, const framework::ControlDescription& scaled) {
  if (scaled.kind == framework::ControlClass::Label)
    return CaptionExtent(control);
  return {scaled.width, scaled.height};
}

} // namespace

TEST(Win32Layout, TheFormIsATopLevelWindowOfItsClassOwnedByTheApplicationWindow) {
  Window w = CreateWithTable();
  const HWND form = FormHandle(*w.form);
  EXPECT_EQ(ClassOf(form), L"TForm1");
  EXPECT_EQ(WindowText(form), L"Form1");
  const LONG style = GetWindowLongW(form, GWL_STYLE);
  for (LONG bit : {WS_CAPTION, WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  EXPECT_FALSE(IsWindowVisible(form)) << "shown before Run";

  // The application window owns it and names the task-bar entry with the title.
  const HWND application = framework::Application->Native().Window();
  EXPECT_EQ(GetWindow(form, GW_OWNER), application);
  EXPECT_EQ(Utf16(WindowText(application)), framework::Application->Title());
  EXPECT_EQ(GetWindowLongW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);

  // At the designed place; its size scaled with the layout.
  const framework::FormWindow& window = w->Window();
  EXPECT_EQ(window.ScreenPixelsPerInch(), ScreenPpi());
  EXPECT_DOUBLE_EQ(window.Scale(), framework::LayoutScale(window.MeasuredTextHeight(), 13));
  if (ScreenPpi() == 96) {
    EXPECT_EQ(window.MeasuredTextHeight(), 13) << "the design's font at the design's 96 ppi";
  }
  // Run on a screen of other pixels per inch (ZL_EXPECT_PPI): the text is taller, and so is
  // everything else.
  if (const char* expected = std::getenv("ZL_EXPECT_PPI")) {
    EXPECT_EQ(ScreenPpi(), std::atoi(expected));
    EXPECT_GT(window.MeasuredTextHeight(), 13);
    EXPECT_GT(window.Scale(), 1.0);
  }
  RECT outer;
  GetWindowRect(form, &outer);
  const framework::FormDescription& d = Form1Description();
  EXPECT_EQ(outer.left, d.left);
  EXPECT_EQ(outer.top, d.top);
  EXPECT_EQ(outer.right - outer.left, framework::Scaled(d.width, window.Scale()));
  EXPECT_EQ(outer.bottom - outer.top, framework::Scaled(d.height, window.Scale()));
}

TEST(Win32Layout, EveryControlHasTheDescribedBoundsClassTabStopAndText) {
  Window w = CreateWithTable();
  const framework::FormWindow& window = w->Window();
  const std::u16string table = lookup::NormalizeLineBreaks(lookup::big5::Decode(TableBig5()));
  struct Case {
    const char* name;
    framework::TControl* control;
    const wchar_t* windowClass;
    std::u16string text; // after FormCreate
  } cases[] = {
      {"Label1", w->Label1, L"Static", u"請輸入欲查詢的中文字"},
      {"Button1", w->Button1, L"Button", u"查詢"},
      {"Edit1", w->Edit1, L"Edit", u""},
      {"RichEdit1", w->RichEdit1, L"RICHEDIT50W", table},
      {"ListBox1", w->ListBox1, L"ListBox", u"查詢結果"},
      {"Panel1", w->Panel1, L"TPanel", u"VORD 討論區 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const framework::ControlDescription* described = nullptr;
    for (const framework::ControlDescription& d : Form1Description().controls)
      if (d.name == c.name)
        described = &d;
    ASSERT_NE(described, nullptr);
    const framework::ControlDescription scaled =
        framework::ScaledControl(*described, window.Scale());
    const HWND h = HandleOf(c.control);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(window.FindControl(c.name)->Handle(), h);
    EXPECT_EQ(GetParent(h), FormHandle(*w.form));
    EXPECT_EQ(_wcsicmp(ClassOf(h).c_str(), c.windowClass), 0) << ClassOf(h).size();
    const RECT r = ClientBounds(h);
    EXPECT_EQ(r.left, scaled.left);
    EXPECT_EQ(r.top, scaled.top);
    EXPECT_EQ(r.right - r.left, ExpectedSize(h, scaled).cx);
    EXPECT_EQ(r.bottom - r.top, ExpectedSize(h, scaled).cy);
    const bool tabStop = described->tabOrder >= 0 && described->tabStop;
    EXPECT_EQ((GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) != 0, tabStop);
    const std::u16string text = c.control == w->RichEdit1
                                    ? lookup::big5::Decode(w->RichEdit1->Text())
                                    : Utf16(WindowText(h));
    EXPECT_EQ(text, c.text);
  }
  // The label stands just before the query field it names, where assistive tools look for a
  // field's name; the list's window text is its name.
  EXPECT_EQ(GetWindow(HandleOf(w->Edit1), GW_HWNDPREV), HandleOf(w->Label1));
  EXPECT_EQ(static_cast<framework::win32::TListBox*>(w->ListBox1)->ItemHeight(),
            framework::Scaled(13, window.Scale()));
}

// Under a Traditional Chinese locale the design's font is a substitute face whose text height
// can be less than 13, and the layout smaller than its captions; the label still shows all of
// its caption. (Also run under zh_TW at 96, 120 and 144 pixels per inch.)
TEST(Win32Layout, TheLabelSizesItselfToItsCaptionWhereTheLayoutPutsIt) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND label = HandleOf(w->Label1);
  const framework::ControlDescription scaled =
      framework::ScaledControl(Form1Description().controls.front(), w->Window().Scale());
  ASSERT_EQ(scaled.name, "Label1");
  const RECT r = ClientBounds(label);
  const SIZE caption = CaptionExtent(label);
  EXPECT_GT(caption.cx, 0);
  EXPECT_LE(caption.cx, r.right - r.left);
  EXPECT_LE(caption.cy, r.bottom - r.top);
  EXPECT_EQ(r.left, scaled.left);
  EXPECT_EQ(r.top, scaled.top);
}

TEST(Win32Layout, FontsAreTheDesignsAtTheScreensResolutionAndShowEveryGlyph) {
  Window w = CreateWithTable();
  const int ppi = ScreenPpi();
  // What each control shows: its caption, the whole bundled table in the view and in the
  // query field, the result lines of a lookup of every tone mark in the list.
  const std::u16string bundled = TextOfFile(BundledTablePath());
  std::u16string results;
  for (const std::u16string& line : ClickLookup(*w.form, u"ˋ"))
    results += line;
  ASSERT_FALSE(results.empty());
  struct Case {
    const char* name;
    framework::TControl* control;
    int designHeight;
    int charset;
    std::u16string shows;
  } cases[] = {
      {"Label1", w->Label1, -11, -1, u"請輸入欲查詢的中文字"},
      {"Button1", w->Button1, -11, -1, u"查詢"},
      {"Edit1", w->Edit1, -11, -1, bundled},
      {"RichEdit1", w->RichEdit1, -11, framework::CHINESEBIG5_CHARSET, bundled},
      {"ListBox1", w->ListBox1, -11, -1, results},
      {"Panel1", w->Panel1, -19, -1, u"VORD 討論區 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND h = HandleOf(c.control);
    LOGFONTW lf = FontOf(h);
    if (c.control == w->RichEdit1) {
      // The rich edit control keeps no font handle: its text's format says which font it is.
      CHARFORMAT2W format{};
      format.cbSize = sizeof format;
      SendMessageW(h, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
      lf = LOGFONTW{};
      lf.lfHeight = -MulDiv(format.yHeight, ppi, 1440);
      lf.lfCharSet = format.bCharSet;
      wcsncpy(lf.lfFaceName, format.szFaceName, LF_FACESIZE - 1);
    }
    const HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(lf.lfHeight, -MulDiv(-c.designHeight, ppi, 96));
    // The face asked for is the face given, not one the system put in its place.
    EXPECT_EQ(framework::win32::FontFace(font), std::wstring(lf.lfFaceName));
    if (c.charset >= 0) {
      EXPECT_EQ(lf.lfCharSet, c.charset);
    }
    const std::u16string missing = MissingGlyphs(font, c.shows);
    EXPECT_TRUE(missing.empty()) << lookup::big5::ToUtf8(missing) << " missing in "
                                 << lookup::big5::ToUtf8(Utf16(lf.lfFaceName));
    DeleteObject(font);
  }
}

TEST(Win32Layout, ASmallWindowScrollsItsControlsAndResizingNeverMovesThem) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND form = FormHandle(*w.form);
  const HWND view = HandleOf(w->RichEdit1);
  const RECT designed = ClientBounds(view);
  const auto bars = [&] {
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    return std::pair<bool, bool>((style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0);
  };
  EXPECT_EQ(bars(), std::make_pair(false, false));
  // Sizes at 96 pixels per inch, scaled with the layout.
  const double scale = w->Window().Scale();
  const auto size = [&](int width, int height) {
    SetWindowPos(form, nullptr, 0, 0, framework::Scaled(width, scale),
                 framework::Scaled(height, scale), SWP_NOMOVE | SWP_NOZORDER);
    Pump();
  };

  struct Case {
    int width, height;
    bool horizontal, vertical;
  } cases[] = {{500, 600, false, false},
               {200, 600, true, false},
               {500, 250, false, true},
               {150, 150, true, true},
               {500, 600, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    size(c.width, c.height);
    EXPECT_EQ(bars(), std::make_pair(c.horizontal, c.vertical));
    EXPECT_EQ(ClientBounds(view).left, designed.left);
    EXPECT_EQ(ClientBounds(view).top, designed.top);
    EXPECT_EQ(ClientBounds(view).right, designed.right);
  }

  // Scrolled to the end, the view's bottom right corner is in sight; the controls move
  // together.
  size(150, 150);
  SendMessageW(form, WM_VSCROLL, SB_BOTTOM, 0);
  SendMessageW(form, WM_HSCROLL, SB_BOTTOM, 0);
  Pump();
  RECT client;
  GetClientRect(form, &client);
  const RECT scrolled = ClientBounds(view);
  EXPECT_LE(scrolled.right, client.right);
  EXPECT_LE(scrolled.bottom, client.bottom);
  EXPECT_GT(scrolled.bottom, client.bottom - 20);
  const RECT button = ClientBounds(HandleOf(w->Button1));
  EXPECT_EQ(button.left - scrolled.left,
            framework::Scaled(136, scale) - framework::Scaled(8, scale));
  EXPECT_EQ(button.top - scrolled.top, framework::Scaled(8, scale) - framework::Scaled(176, scale));
  // Made large again, everything is back where it was designed.
  size(600, 600);
  EXPECT_EQ(bars(), std::make_pair(false, false));
  EXPECT_EQ(ClientBounds(view).left, designed.left);
  EXPECT_EQ(ClientBounds(view).top, designed.top);
}

TEST(Win32Layout, PanelPaintsRaisedOuterAndLoweredInnerBevelsAndCentresItsCaption) {
  Window w = CreateWithTable();
  const HWND panel = HandleOf(w->Panel1);
  RECT r;
  GetClientRect(panel, &r);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(panel, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW),
                 face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    const char* where;
    int x, y;
    COLORREF colour;
  } cases[] = {
      {"outer top", r.right / 2, 0, light},
      {"outer left", 0, r.bottom / 2, light},
      {"outer bottom", r.right / 2, r.bottom - 1, dark},
      {"outer right", r.right - 1, r.bottom / 2, dark},
      {"inner top", r.right / 2, 1, dark},
      {"inner left", 1, r.bottom / 2, dark},
      {"inner bottom", r.right / 2, r.bottom - 2, light},
      {"inner right", r.right - 2, r.bottom / 2, light},
      {"inside", 4, 4, face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(GetPixel(dc, c.x, c.y), c.colour);
  }
  // The caption's ink stands where the caption, trailing blank and all, is centred between
  // the inner bevels, give or take the glyphs' own side bearings.
  int first = r.right, last = -1;
  for (int x = 2; x < r.right - 2; ++x)
    for (int y = 2; y < r.bottom - 2; ++y)
      if (GetPixel(dc, x, y) != face) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  SIZE extent{};
  const std::wstring caption = WindowText(panel);
  HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(panel, WM_GETFONT, 0, 0)));
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  SelectObject(dc, font);
  const int left = 2 + (r.right - 4 - extent.cx) / 2;
  EXPECT_NEAR(first, left, 3);
  EXPECT_LE(last, left + extent.cx);
  EXPECT_GT(last, left + extent.cx / 2);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(GetWindowLongW(panel, GWL_STYLE) & WS_TABSTOP, 0);
}

TEST(Win32Layout, TheProgramCarriesMainIconOneImage32By32In16Colours) {
  HRSRC found = FindResourceW(nullptr, L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
  ASSERT_NE(found, nullptr);
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_NE(group, nullptr);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries.
  const auto word = [&](int at) { return group[at] | group[at + 1] << 8; };
  EXPECT_EQ(word(2), 1);
  ASSERT_EQ(word(4), 1) << "one image";
  const BYTE* entry = group + 6;
  EXPECT_EQ(entry[0], 32);                // width
  EXPECT_EQ(entry[1], 32);                // height
  EXPECT_EQ(entry[2], 16);                // colours
  EXPECT_EQ(entry[6] | entry[7] << 8, 4); // bits per pixel
  // The image itself: a 4-bit bitmap of 32 x (2 x 32): colours, then the mask.
  const int id = entry[12] | entry[13] << 8;
  HRSRC image = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3) /* RT_ICON */);
  ASSERT_NE(image, nullptr);
  const auto* header =
      static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(nullptr, image)));
  EXPECT_EQ(header->biWidth, 32);
  EXPECT_EQ(header->biHeight, 64);
  EXPECT_EQ(header->biBitCount, 4);
  // Windows and the task-bar entry show it.
  Window w = CreateWithTable();
  const HICON icon = framework::Application->Native().Icon();
  ASSERT_NE(icon, LoadIconW(nullptr, IDI_APPLICATION));
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(FormHandle(*w.form), GCLP_HICON)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(
                SendMessageW(framework::Application->Native().Window(), WM_GETICON, ICON_BIG, 0)),
            icon);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST(Win32Layout, TheWheelScrollsASmallWindowALineForEachWholeNotchKeepingTheRest) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND form = FormHandle(*w.form);
  SetWindowPos(form, nullptr, 0, 0, framework::Scaled(500, w->Window().Scale()),
               framework::Scaled(200, w->Window().Scale()), SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  ASSERT_NE(GetWindowLongW(form, GWL_STYLE) & WS_VSCROLL, 0);
  const int line = framework::Scaled(8, w->Window().Scale());
  struct Step {
    std::vector<int> deltas; // one wheel message each
    int lines;               // scrolled down from the top, after them
  } steps[] = {
      {{-40, -40}, 0},               // two thirds of a notch
      {{-40}, 1},                    // the third completes it
      {{-120}, 2},                   // a whole notch
      {{-60, -90}, 3},               // one and a quarter: a quarter left
      {{60}, 3},                     // the other way: the quarter down is dropped
      {{60}, 2},                     // half and half up
      {std::vector<int>(15, -8), 3}, // a touchpad's small steps down, a notch together
      {{240}, 1},                    // two notches at once
  };
  int done = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++done);
    for (int delta : s.deltas)
      SendMessageW(form, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                   MAKELPARAM(50, 50));
    EXPECT_EQ(w->Window().ScrollPosition().y, s.lines * line);
  }
}

TEST(Win32Layout, OnAScreenOfOtherResolutionTheLayoutFollowsTheRuleAgain) {
  Window w = CreateWithTable();
  ShowAndActivate(*w.form);
  const HWND form = FormHandle(*w.form);
  const framework::FormWindow& window = w->Window();
  const framework::FormDescription& d = Form1Description();
  const int systemPpi = ScreenPpi();
  const auto bounds = [](HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
  };
  const auto sameRect = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  // The pixel height of a control's font (the view's from its text's format, in twips).
  const auto fontHeight = [&](framework::TControl* c) -> int {
    const HWND h = HandleOf(c);
    if (c != w->RichEdit1)
      return FontOf(h).lfHeight;
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(h, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return -MulDiv(format.yHeight, systemPpi, 1440);
  };
  struct Case {
    int ppi;
    RECT suggested;
  } cases[] = {
      {120, {30, 40, 30 + 450, 40 + 550}},
      {144, {20, 10, 20 + 520, 10 + 640}},
      {144, {300, 300, 400, 400}}, // the same again: nothing moves
      {96, {255, 183, 255 + 358, 183 + 440}},
      {systemPpi, {50, 60, 50 + 400, 60 + 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ppi);
    const int before = window.ScreenPixelsPerInch();
    const RECT outerBefore = bounds(form);
    const RECT viewBefore = ClientBounds(HandleOf(w->RichEdit1));
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(c.ppi, c.ppi),
                 reinterpret_cast<LPARAM>(&c.suggested));
    Pump();
    if (c.ppi == before) {
      EXPECT_TRUE(sameRect(bounds(form), outerBefore)) << "the window moved";
      EXPECT_TRUE(sameRect(ClientBounds(HandleOf(w->RichEdit1)), viewBefore)) << "a control moved";
      continue;
    }
    // The rule at the new resolution: the window's font there, its text height measured, every
    // bound scaled by that height over 13; the window where the system suggests.
    const int measured = framework::win32::DesignTextHeight(d.font, c.ppi, d.pixelsPerInch);
    const double scale = framework::LayoutScale(measured, d.textHeight);
    EXPECT_EQ(window.ScreenPixelsPerInch(), c.ppi);
    EXPECT_EQ(window.MeasuredTextHeight(), measured);
    EXPECT_DOUBLE_EQ(window.Scale(), scale);
    EXPECT_TRUE(sameRect(bounds(form), c.suggested)) << "not where the system suggested";
    EXPECT_EQ(window.ScrollPosition().y, 0);
    for (const framework::ControlDescription& described : d.controls) {
      SCOPED_TRACE(described.name);
      const framework::ControlDescription scaled = framework::ScaledControl(described, scale);
      framework::TControl* control = nullptr;
      for (framework::TControl* each : window.Controls())
        if (HandleOf(each) == window.FindControl(described.name)->Handle())
          control = each;
      const RECT r = ClientBounds(HandleOf(control));
      EXPECT_EQ(r.left, scaled.left);
      EXPECT_EQ(r.top, scaled.top);
      EXPECT_EQ(r.right - r.left, ExpectedSize(HandleOf(control), scaled).cx);
      EXPECT_EQ(r.bottom - r.top, ExpectedSize(HandleOf(control), scaled).cy);
      const int designHeight = std::abs(described.font ? described.font->height : d.font.height);
      EXPECT_EQ(fontHeight(control), -MulDiv(designHeight, c.ppi, 96));
    }
    EXPECT_EQ(static_cast<framework::win32::TListBox*>(w->ListBox1)->ItemHeight(),
              framework::Scaled(13, scale));
    // The view's lines follow its new font and width: a lookup lists what the core's scan finds
    // on the lines the control shows now.
    const CoreResult core = CoreLookup(*w.form, u"龍");
    EXPECT_EQ(ClickLookup(*w.form, u"龍"), core.lines);
    EXPECT_EQ(w->RichEdit1->SelStart(), core.selStart);
  }
}
