/*
 * Opens SQLite files and runs statements through the function table of a SqliteLibrary, so SQLite
 * is called only through pointers looked up at run time. prepare() keeps one compiled handle per
 * SQL text in m_statements for the connection's life. A SqlStatement borrows that handle to bind,
 * step and read columns. When the use ends, the statement is reset rather than finalised, so the
 * next prepare() of the same text reuses it. Every failure, of the connection or of a statement,
 * is written into the connection's m_lastError through noteError().
 */
#include "core/SqlDatabase.h"

#include "core/SqliteLibrary.h"

#include <utility>

// m_library stays null here; open() takes the shared library the first time it runs.
SqlConnection::SqlConnection() = default;

SqlConnection::SqlConnection(const SqliteLibrary &library) : m_library(&library) {}

SqlConnection::~SqlConnection()
{
    close();
}

bool SqlConnection::open(const QString &path, int busyTimeoutMs)
{
    // Closing first means a second open() drops the earlier handle and its cached statements
    // before a new file is used.
    close();
    m_path = path;
    if (!m_library)
        m_library = &SqliteLibrary::shared();
    // A library that failed to load gives its own reason, and m_db stays null, so isOpen() is
    // false.
    if (!m_library->isLoaded()) {
        m_lastError = m_library->error();
        return false;
    }
    // NOMUTEX leaves this connection without SQLite's own locking, which relies on the connection
    // being used from one thread only.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = m_library->open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // open_v2 can hand back a handle even when it fails; its errmsg is then more precise than
        // errstr of the bare code, and close() releases that handle.
        m_lastError = m_db ? QString::fromUtf8(m_library->errmsg(m_db)) : QString::fromUtf8(m_library->errstr(rc));
        close();
        return false;
    }
    m_library->extended_result_codes(m_db, 1);
    m_library->busy_timeout(m_db, busyTimeoutMs);
    // Write-ahead logging: a commit needs no sync of its own, and readers are not held up by a
    // writer. Switching reads the file, so a file that is no database, or one another
    // connection has locked, fails here rather than at the first search.
    if (!exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
        const QString error = m_lastError;
        close();
        m_lastError = error;
        return false;
    }
    return true;
}

void SqlConnection::close()
{
    // Every cached statement is finalised before close_v2, so the handle is released at once
    // instead of lingering until its statements go.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        m_library->finalize(statement);
    m_statements.clear();
    if (m_db)
        m_library->close_v2(m_db);
    m_db = nullptr;
}

// The caller's words come first, then SQLite's message when a handle exists, in the form "cannot
// prepare \"...\": <SQLite's text>".
void SqlConnection::noteError(const QString &what)
{
    m_lastError = what;
    if (m_db)
        m_lastError += QStringLiteral(": ") + QString::fromUtf8(m_library->errmsg(m_db));
}

SqlStatement SqlConnection::prepare(const QString &sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("the database is not open");
        return {};
    }
    // Each text has one handle, so one use of it should end before the same text is prepared
    // again; both uses would step and reset the same statement.
    auto found = m_statements.constFind(sql);
    if (found != m_statements.constEnd())
        return SqlStatement(this, *found);
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // The exact byte length is passed, so the text needs no terminator. SQLite reports OK with a
    // null statement for text that holds only whitespace or comments, which !statement treats as a
    // failure.
    if (m_library->prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK
        || !statement) {
        noteError(QStringLiteral("cannot prepare \"%1\"").arg(sql));
        // finalize on a null statement does nothing in SQLite, so this line is harmless when
        // preparation produced no handle.
        m_library->finalize(statement);
        return {};
    }
    m_statements.insert(sql, statement);
    return SqlStatement(this, statement);
}

bool SqlConnection::exec(const QString &sql)
{
    SqlStatement statement = prepare(sql);
    return statement.isValid() && statement.run();
}

// Callers reach this only while m_statement is set, which also means m_connection is set.
const SqliteLibrary &SqlStatement::sqlite() const
{
    return *m_connection->m_library;
}

SqlStatement::SqlStatement(SqlConnection *connection, sqlite3_stmt *statement)
    : m_connection(connection), m_statement(statement)
{
}

// The source is emptied so that its destructor does not reset a handle the new owner is still
// using.
SqlStatement::SqlStatement(SqlStatement &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)), m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqlStatement &SqlStatement::operator=(SqlStatement &&other) noexcept
{
    if (this != &other) {
        // The current use ends, with its statement reset, before this object takes over the other
        // one.
        release();
        m_connection = std::exchange(other.m_connection, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

SqlStatement::~SqlStatement()
{
    release();
}

// The statement is reset and its bindings cleared, but not finalised: the connection still holds
// it in its cache.
void SqlStatement::release()
{
    if (m_statement) {
        sqlite().reset(m_statement);
        sqlite().clear_bindings(m_statement);
    }
    m_statement = nullptr;
    m_connection = nullptr;
}

bool SqlStatement::bind(int index, const QString &text)
{
    if (!m_statement)
        return false;
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes; utf8 is destroyed when bind() returns.
    if (sqlite().bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        m_connection->noteError(QStringLiteral("cannot bind parameter %1").arg(index));
        return false;
    }
    return true;
}

bool SqlStatement::bind(int index, qint64 number)
{
    if (!m_statement)
        return false;
    if (sqlite().bind_int64(m_statement, index, number) != SQLITE_OK) {
        m_connection->noteError(QStringLiteral("cannot bind parameter %1").arg(index));
        return false;
    }
    return true;
}

SqlStatement::Step SqlStatement::step()
{
    if (!m_statement)
        return Step::Error;
    switch (sqlite().step(m_statement)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    // Any other code, for example a lock still held after the busy timeout, is an error and names
    // the failing SQL text.
    default:
        m_connection->noteError(QStringLiteral("\"%1\" failed").arg(QString::fromUtf8(sqlite().sql(m_statement))));
        return Step::Error;
    }
}

bool SqlStatement::run()
{
    Step result = step();
    while (result == Step::Row)
        result = step();
    return result == Step::Done;
}

QString SqlStatement::columnText(int column, bool *isNull) const
{
    // No statement, a column outside 0 to count-1, and SQL NULL all read as null and give the
    // empty text.
    const bool null = !m_statement || column < 0 || column >= sqlite().column_count(m_statement)
                      || sqlite().column_type(m_statement, column) == SQLITE_NULL;
    if (isNull)
        *isNull = null;
    if (null)
        return {};
    // column_text is called before column_bytes, so the byte count is that of the UTF-8 form just
    // returned.
    const auto *text = reinterpret_cast<const char *>(sqlite().column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite().column_bytes(m_statement, column));
}
