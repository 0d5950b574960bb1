#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class SqlStatement;
struct SqliteLibrary;

// One connection to a SQLite file, used on one thread only (the database queue's). Prepared
// statements are kept by their text for the connection's life; the connection closes, and its
// statements are finalised, when it goes.
class SqlConnection
{
public:
    // On the SQLite library the program shares (SqliteLibrary::shared()), loaded at the first
    // connection.
    SqlConnection();
    // On that library: open() fails, with its reason, when it could not be loaded.
    explicit SqlConnection(const SqliteLibrary &library);
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // Opens path, creating the file when missing, and reads it once, so a file that is not a
    // database or is locked by another writer fails here. False, with lastError(), on failure;
    // the connection is then closed. A lock held elsewhere is waited for up to busyTimeoutMs.
    bool open(const QString &path, int busyTimeoutMs = 200);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // SQLite's text for the last failure of this connection.
    QString lastError() const { return m_lastError; }

    // A use of the statement sql, prepared once and kept. An invalid statement when it cannot
    // be prepared (lastError() says why).
    SqlStatement prepare(const QString &sql);
    // Runs a statement without parameters to its end.
    bool exec(const QString &sql);

private:
    friend class SqlStatement;
    void noteError(const QString &what);

    const SqliteLibrary *m_library = nullptr; // loaded at the first open() when not given
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    QString m_path;
    QString m_lastError;
};

// A use of a prepared statement: values are bound to its "?" parameters, never pasted into its
// text. When the use ends the statement is reset and its bindings cleared for the next one.
class SqlStatement
{
public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    SqlStatement(SqlStatement &&other) noexcept;
    SqlStatement &operator=(SqlStatement &&other) noexcept;
    ~SqlStatement();

    bool isValid() const { return m_statement != nullptr; }
    // index counts from 1, as SQLite's parameters do. False when the value could not be bound.
    bool bind(int index, const QString &text);
    bool bind(int index, qint64 number);
    Step step();
    // Steps to the end; true when the statement completed.
    bool run();
    // The column of the current row as text; isNull tells SQL NULL from the empty text.
    QString columnText(int column, bool *isNull = nullptr) const;

private:
    friend class SqlConnection;
    SqlStatement(SqlConnection *connection, sqlite3_stmt *statement);
    void release();
    const SqliteLibrary &sqlite() const;

    SqlConnection *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};
