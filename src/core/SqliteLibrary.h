#pragma once

#include <QString>

#include <sqlite3.h>

// The SQLite functions the database wrapper calls, looked up in the system's shared library when
// the first connection opens: the program does not link SQLite, so the loader does not map and
// bind it at every start (the search history, its only user, is first read when a search opens).
struct SqliteLibrary
{
    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_errstr) errstr = nullptr;
    decltype(&sqlite3_extended_result_codes) extended_result_codes = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_prepare_v3) prepare_v3 = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_clear_bindings) clear_bindings = nullptr;
    decltype(&sqlite3_bind_text) bind_text = nullptr;
    decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_sql) sql = nullptr;
    decltype(&sqlite3_column_count) column_count = nullptr;
    decltype(&sqlite3_column_type) column_type = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_bytes) column_bytes = nullptr;

    // Loads fileName (as QLibrary finds it, with that major version) and looks up every function;
    // when one is missing none is kept and error() says why.
    SqliteLibrary(const QString &fileName, int majorVersion);

    // The system's SQLite 3, loaded once on whichever thread asks first.
    static const SqliteLibrary &shared();

    bool isLoaded() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    SqliteLibrary() = default;

    QString m_error;
};
