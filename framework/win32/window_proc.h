// The one window procedure of the layer: every window, of a class of our own or a system control
// subclassed, hands its messages to the object it belongs to, under the event guard.
//
// An object of class T that windows belong to provides
//   LRESULT Message(UINT message, WPARAM w, LPARAM l);  its handling, which may throw;
//   void Detach() noexcept;                              the window has had its last message.
// The binding B says how a window finds its object (B::Find, B::Unbound for a window without
// one) and lets it go (B::Release) after WM_NCDESTROY.
#pragma once

#include "framework/application.h"
#include "framework/win32/win32.h"

#include <unordered_map>
#include <utility>

namespace framework::win32 {

// One message handled under the event guard (framework::Guarded): an exception leaving
// `handle` is shown, and the message answers 0.
template <class F> LRESULT GuardedMessage(F&& handle) noexcept {
  LRESULT result = 0;
  Guarded([&] { result = std::forward<F>(handle)(); });
  return result;
}

// The window procedure of the windows that binding B finds objects for.
template <class B>
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) noexcept {
  auto* object = B::Find(window, message, l);
  if (!object)
    return B::Unbound(window, message, w, l);
  const LRESULT result = GuardedMessage([&] { return object->Message(message, w, l); });
  if (message == WM_NCDESTROY)
    B::Release(window, object);
  return result;
}

// A window of a class of our own, registered with WindowProc<Created<T>>: its object is the
// creation parameter given to CreateWindowExW, kept in the window's user data from
// WM_NCCREATE on. T::Attach(HWND) learns the window then, before any other message.
template <class T> struct Created {
  static T* Find(HWND window, UINT message, LPARAM l) {
    if (message != WM_NCCREATE)
      return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    auto* object = static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (object)
      object->Attach(window);
    return object;
  }
  static LRESULT Unbound(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
  }
  static void Release(HWND window, T* object) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    object->Detach();
  }
};

// A window of a system class (a control), subclassed for its object: found in a map of the
// process, not among the window's properties, which some systems (Wine) keep in another process
// and look up slowly. The window's own procedure, which Install gives back, handles what the
// object leaves to it (CallWindowProcW).
template <class T> class Subclassed {
public:
  // From now on the window's messages go to `object`; gives the window's own procedure.
  static WNDPROC Install(HWND window, T* object) {
    Entry& entry = Map()[window];
    entry.object = object;
    entry.original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc<Subclassed>)));
    return entry.original;
  }
  // The window's own procedure back; the object hears no more of it.
  static void Remove(HWND window) {
    const auto found = Map().find(window);
    if (found == Map().end())
      return;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.original));
    Map().erase(found);
  }
  static T* Find(HWND window, UINT, LPARAM) {
    const auto found = Map().find(window);
    return found == Map().end() ? nullptr : found->second.object;
  }
  static LRESULT Unbound(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
  }
  static void Release(HWND window, T* object) {
    Remove(window);
    object->Detach();
  }

private:
  struct Entry {
    T* object = nullptr;
    WNDPROC original = nullptr;
  };
  static std::unordered_map<HWND, Entry>& Map() {
    static std::unordered_map<HWND, Entry> map;
    return map;
  }
};

} // namespace framework::win32
