/*
 * Loads the SQLite shared library at run time and fills the function table one symbol at a time.
 * If even one symbol is missing, every pointer is cleared and the reason is kept in m_error, so
 * isLoaded() is false and no partial table can be used. shared() builds one instance, on the first
 * call, and keeps it. A failed load is kept too, so later callers get the same error with no
 * retry.
 */
#include "core/SqliteLibrary.h"

#include <QLibrary>

namespace {
// Looks name up into function; the first name not found is kept in missing.
template<typename Function>
void resolve(QLibrary &library, const char *name, Function &function, QString &missing)
{
    // QLibrary::resolve returns a generic function pointer; the cast gives it the exact SQLite
    // signature declared in the table.
    function = reinterpret_cast<Function>(library.resolve(name));
    // Only the first missing name is recorded; later misses leave it as it is.
    if (!function && missing.isEmpty())
        missing = QString::fromLatin1(name);
}
} // namespace

SqliteLibrary::SqliteLibrary(const QString &fileName, int majorVersion)
{
    // Never unloaded: connections may live until the program ends.
    QLibrary library(fileName, majorVersion);
    if (!library.load()) {
        // All pointers are still null, and the non-empty error makes isLoaded() false.
        m_error = QStringLiteral("SQLite cannot be loaded: %1").arg(library.errorString());
        return;
    }
    QString missing;
    resolve(library, "sqlite3_open_v2", open_v2, missing);
    resolve(library, "sqlite3_close_v2", close_v2, missing);
    resolve(library, "sqlite3_errmsg", errmsg, missing);
    resolve(library, "sqlite3_errstr", errstr, missing);
    resolve(library, "sqlite3_extended_result_codes", extended_result_codes, missing);
    resolve(library, "sqlite3_busy_timeout", busy_timeout, missing);
    resolve(library, "sqlite3_prepare_v3", prepare_v3, missing);
    resolve(library, "sqlite3_finalize", finalize, missing);
    resolve(library, "sqlite3_reset", reset, missing);
    resolve(library, "sqlite3_clear_bindings", clear_bindings, missing);
    resolve(library, "sqlite3_bind_text", bind_text, missing);
    resolve(library, "sqlite3_bind_int64", bind_int64, missing);
    resolve(library, "sqlite3_step", step, missing);
    resolve(library, "sqlite3_sql", sql, missing);
    resolve(library, "sqlite3_column_count", column_count, missing);
    resolve(library, "sqlite3_column_type", column_type, missing);
    resolve(library, "sqlite3_column_text", column_text, missing);
    resolve(library, "sqlite3_column_bytes", column_bytes, missing);
    if (!missing.isEmpty()) {
        *this = SqliteLibrary();
        m_error = QStringLiteral("SQLite cannot be used: %1 has no %2").arg(library.fileName(), missing);
    }
}

const SqliteLibrary &SqliteLibrary::shared()
{
    // QLibrary turns the name "sqlite3" with version 0 into the platform's versioned file name.
    // The static is built once; concurrent first calls wait for that build to finish.
    static const SqliteLibrary library(QStringLiteral("sqlite3"), 0);
    return library;
}
