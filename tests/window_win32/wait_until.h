// The one wait of the Windows tests and their probes: this thread's messages handled until what
// a test expects has happened.
#pragma once

#include "framework/win32/win32.h"

#include <functional>

namespace win32test {

// What is waiting in this thread's queue, handled as a plain message loop does.
inline void DispatchWaiting() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Handles this thread's messages (through `pump`) until `condition` holds, for `timeoutMs` at
// most; whether it held. Between two checks it waits for a message to come, 10 ms at most, so it
// returns as soon as the condition holds, and the timeout can be generous: a loaded machine is
// slow, and what a test waits for is often another program's.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 20000,
                      const std::function<void()>& pump = DispatchWaiting) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    pump();
    if (condition())
      return true;
    if (GetTickCount64() - start >= timeoutMs)
      return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

} // namespace win32test
