// The one wait of the Qt window's tests: events handled until what a test expects has happened.
#pragma once

#include <QTest>

#include <chrono>

namespace windowtest {

// Handles events until `condition` holds, for `timeout` at most; whether it held. It returns as
// soon as the condition holds, so the timeout can be generous: a loaded machine is slow.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

} // namespace windowtest
