// The rich edit control's OLE callback for the table view: a drop is taken as its Unicode text,
// or not at all; an object is never inserted.
#include "framework/win32/plain_text_callback.h"

namespace framework::win32 {
namespace {

class PlainTextOnlyCallback : public IRichEditOleCallback {
public:
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IRichEditOleCallback) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // One object for the process, never freed.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetNewStorage(LPSTORAGE*) override { return E_NOTIMPL; }
  STDMETHODIMP GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                                 LPOLEINPLACEFRAMEINFO) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP ShowContainerUI(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return S_FALSE; }
  STDMETHODIMP DeleteObject(LPOLEOBJECT) override { return E_NOTIMPL; }
  STDMETHODIMP QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD, BOOL,
                               HGLOBAL) override {
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (!data || data->QueryGetData(&text) != S_OK)
      return E_FAIL;
    *format = CF_UNICODETEXT;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }
};

} // namespace

IRichEditOleCallback& PlainTextOnly() {
  static PlainTextOnlyCallback callback;
  return callback;
}

} // namespace framework::win32
