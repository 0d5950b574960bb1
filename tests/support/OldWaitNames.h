#pragma once

// QtTest's names of the waits, meaning ours (support/Waits.h) until rename-waits.sh has renamed
// every use; it deletes this header and its include.

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_VERIFY(expr) ZOV_TRY_VERIFY(expr)
#define QTRY_VERIFY2(expr, message) ZOV_TRY_VERIFY2(expr, message)
#define QTRY_COMPARE(expr, expected) ZOV_TRY_COMPARE(expr, expected)
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout) ZOV_TRY_VERIFY_WITH_LIMIT(expr, timeout)
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, message, timeout) ZOV_TRY_VERIFY2_WITH_LIMIT(expr, message, timeout)
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout) ZOV_TRY_COMPARE_WITH_LIMIT(expr, expected, timeout)
