#pragma once

// How long a test waits for something that should happen. QtTest's waiting checks give up after
// 5 s, which a machine running many test programs at once under the sanitizers can pass while a
// screen is still on its way, and CI on two cores that other work keeps busy took over 15 s for a
// single answer of the fake shop. A wait that is met ends at once, so the long limit costs nothing
// when the tests pass; it only bounds how long a failing test hangs. Checks that nothing happens
// wait on the fake server instead and keep their own short limits.

#include <QtTest>

namespace TestSupport {
inline constexpr int waitMs = 60000;
} // namespace TestSupport

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestSupport::waitMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestSupport::waitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestSupport::waitMs)
