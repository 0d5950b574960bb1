#pragma once

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

// The paths the application asks of the API server, read from its sources as the code names them.
// Every request reaches the server through NetWorking::apiAddress(path), the message layer
// included. A path is a string literal of the form "/a/b" that reaches such a call: written in the
// call, kept in a constant or a variable named there, returned by a function named there, or
// handed to a function that passes its parameter on to the call (a "send(path, ...)" helper,
// called from any file). Comments are not read, nor literals that go elsewhere (pages of the web site,
// files, the image host).
class RequestPaths
{
public:
    static QSet<QString> scan(const QString &sourceFolder)
    {
        RequestPaths scanner;
        QDirIterator it(sourceFolder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            Source source = read(path, QString::fromUtf8(file.readAll()));
            source.functions = functions(source);
            scanner.m_files.append(source);
        }
        for (const Source &file : std::as_const(scanner.m_files)) {
            static const QRegularExpression call(QStringLiteral("\\bapiAddress\\s*\\("));
            for (auto match = call.globalMatch(file.masked); match.hasNext();) {
                const int open = int(match.next().capturedEnd()) - 1;
                const int close = closing(file.masked, open);
                if (close < 0)
                    continue;
                // The declaration and the definition of apiAddress itself name a parameter.
                if (file.masked.mid(open, close - open).contains(QLatin1String("QString &")))
                    continue;
                scanner.expression(file, open + 1, close, open, 0);
            }
        }
        return scanner.m_paths;
    }

private:
    struct Function
    {
        QString name; // the last part ("send")
        int start = 0, end = 0; // of the body, braces included
        QStringList parameters;
    };
    struct Source
    {
        QString name;   // the file's base name ("CartDataController")
        QString code;   // without comments, same length as the file
        QString masked; // also without the insides of string and character literals
        QList<Function> functions;
    };

    static constexpr int maxDepth = 4;

    QList<Source> m_files;
    QSet<QString> m_paths;
    QSet<QString> m_followed; // "file|name": each name is followed once per file

    // Blanks comments in code and, in masked, the insides of literals too, keeping the quotes,
    // every other character and the length.
    static Source read(const QString &path, const QString &text)
    {
        Source source{QFileInfo(path).completeBaseName(), text, text, {}};
        const auto blank = [&](int i, bool inCode) {
            if (text.at(i) == QLatin1Char('\n'))
                return;
            if (inCode)
                source.code[i] = QLatin1Char(' ');
            source.masked[i] = QLatin1Char(' ');
        };
        const int n = int(text.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = text.at(i);
            const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                for (; i < n && text.at(i) != QLatin1Char('\n'); ++i)
                    blank(i, true);
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
                const int last = end < 0 ? n - 1 : end + 1;
                for (; i <= last; ++i)
                    blank(i, true);
                --i;
            } else if (c == QLatin1Char('"') && i > 0 && text.at(i - 1) == QLatin1Char('R')) {
                // R"delimiter( ... )delimiter"
                const int paren = int(text.indexOf(QLatin1Char('('), i));
                const QString end = QLatin1Char(')') + text.mid(i + 1, paren - i - 1) + QLatin1Char('"');
                const int close = paren < 0 ? -1 : int(text.indexOf(end, paren));
                const int last = close < 0 ? n - 1 : close + int(end.size()) - 1;
                for (int j = i + 1; j < last; ++j)
                    blank(j, false);
                i = last;
            } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !(i > 0 && text.at(i - 1).isLetterOrNumber()))) {
                int j = i + 1;
                for (; j < n && text.at(j) != c && text.at(j) != QLatin1Char('\n'); ++j) {
                    if (text.at(j) == QLatin1Char('\\') && j + 1 < n)
                        blank(j++, false);
                    blank(j, false);
                }
                i = j;
            }
        }
        return source;
    }

    // The index of the bracket that closes the one at open, in masked text; -1 when none does.
    static int closing(const QString &masked, int open)
    {
        const QChar o = masked.at(open);
        const QChar c = o == QLatin1Char('(') ? QLatin1Char(')') : o == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
        int depth = 0;
        for (int i = open; i < masked.size(); ++i) {
            if (masked.at(i) == o)
                ++depth;
            else if (masked.at(i) == c && --depth == 0)
                return i;
        }
        return -1;
    }

    // The pieces of the text between start and end split at the commas outside brackets.
    static QList<QPair<int, int>> split(const QString &masked, int start, int end)
    {
        QList<QPair<int, int>> pieces;
        int depth = 0, from = start;
        for (int i = start; i < end; ++i) {
            const QChar c = masked.at(i);
            if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[') || c == QLatin1Char('<'))
                ++depth;
            else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')
                     || (c == QLatin1Char('>') && masked.at(i - 1) != QLatin1Char('-')))
                --depth;
            else if (c == QLatin1Char(',') && depth == 0) {
                pieces.append({from, i});
                from = i + 1;
            }
        }
        if (from < end || !pieces.isEmpty())
            pieces.append({from, end});
        return pieces;
    }

    // The function definitions of a file: a name, its parameters and a body.
    static QList<Function> functions(const Source &file)
    {
        QList<Function> found;
        static const QRegularExpression head(QStringLiteral("([A-Za-z_~][A-Za-z0-9_]*)\\s*\\("));
        static const QSet<QString> statements{"if", "for", "while", "switch", "catch", "return", "sizeof", "connect"};
        for (auto match = head.globalMatch(file.masked); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            if (statements.contains(m.captured(1)))
                continue;
            const int open = int(m.capturedEnd()) - 1;
            const int close = closing(file.masked, open);
            if (close < 0)
                continue;
            int i = close + 1;
            static const QRegularExpression qualifiers(QStringLiteral("\\G\\s*(?:(?:const|override|final|noexcept)\\b\\s*)*"));
            i = int(qualifiers.match(file.masked, i).capturedEnd());
            if (i >= file.masked.size() || file.masked.at(i) != QLatin1Char('{'))
                continue;
            const int end = closing(file.masked, i);
            if (end < 0)
                continue;
            Function function{m.captured(1), i, end + 1, {}};
            for (const auto &[from, to] : split(file.masked, open + 1, close)) {
                QString parameter = file.masked.mid(from, to - from);
                parameter = parameter.section(QLatin1Char('='), 0, 0);
                static const QRegularExpression last(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
                function.parameters << last.match(parameter).captured(1);
            }
            found.append(function);
        }
        return found;
    }

    // The paths an expression of file (between start and end) may stand for; at is where it is used.
    void expression(const Source &file, int start, int end, int at, int depth)
    {
        static const QRegularExpression literal(QStringLiteral("\"([^\"]*)\""));
        static const QRegularExpression path(QStringLiteral("^/[a-z][a-z0-9_]*(/[a-z0-9_]+)*$"));
        const QString masked = file.masked.mid(start, end - start);
        for (auto match = literal.globalMatch(masked); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const QString text = file.code.mid(start + m.capturedStart(1), m.capturedLength(1));
            if (path.match(text).hasMatch())
                m_paths.insert(text);
        }
        if (depth >= maxDepth)
            return;
        static const QRegularExpression name(QStringLiteral("(?<![.>\\w])([A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)*)"));
        static const QSet<QString> words{"QStringLiteral", "QLatin1String", "QString", "const", "auto", "this",
                                         "true", "false", "nullptr", "return", "static_cast"};
        for (auto match = name.globalMatch(masked); match.hasNext();) {
            const QString found = match.next().captured(1);
            if (!words.contains(found))
                follow(file, found, at, depth + 1);
        }
    }

    // Follows a name used at `at` in file to what it holds: a value it was given, what a function
    // of that name returns, or what callers pass for a parameter of that name.
    void follow(const Source &file, const QString &qualified, int at, int depth)
    {
        const QString name = qualified.section(QLatin1String("::"), -1);
        const QString owner = qualified.section(QLatin1String("::"), -2, -2);
        if (m_followed.contains(file.name + QLatin1Char('|') + qualified))
            return;
        m_followed.insert(file.name + QLatin1Char('|') + qualified);
        // Where the name is defined: the class's own files when it is qualified, else this file
        // and its header or source.
        const QString home = owner.isEmpty() ? file.name : owner;
        for (const Source &other : std::as_const(m_files)) {
            if (other.name != home)
                continue;
            const QRegularExpression value(QStringLiteral("\\b%1\\s*=(?!=)").arg(QRegularExpression::escape(name)));
            for (auto match = value.globalMatch(other.masked); match.hasNext();) {
                const int from = int(match.next().capturedEnd());
                const int semicolon = int(other.masked.indexOf(QLatin1Char(';'), from));
                if (semicolon > from)
                    expression(other, from, semicolon, from, depth);
            }
            for (const Function &function : other.functions) {
                if (function.name != name)
                    continue;
                static const QRegularExpression returned(QStringLiteral("\\breturn\\b([^;]*);"));
                const QString body = other.masked.mid(function.start, function.end - function.start);
                for (auto match = returned.globalMatch(body); match.hasNext();) {
                    const QRegularExpressionMatch m = match.next();
                    expression(other, function.start + int(m.capturedStart(1)), function.start + int(m.capturedEnd(1)),
                               function.start, depth);
                }
            }
        }
        if (!owner.isEmpty())
            return;
        // A parameter of the function around `at`: what the file's calls of it pass in its place.
        const Function *around = nullptr;
        for (const Function &function : file.functions)
            if (function.start <= at && at < function.end && (!around || function.start > around->start))
                around = &function;
        if (!around)
            return;
        const int position = int(around->parameters.indexOf(name));
        if (position < 0)
            return;
        // The callers may sit in any file: a shared loader (ScreenLoad::send) is called by every
        // screen that loads through it.
        // A qualified name (MemberChange::send) is a call only inside a body: outside one it
        // defines the function.
        const QRegularExpression call(QStringLiteral("(?<![\\w~])%1\\s*\\(").arg(QRegularExpression::escape(around->name)));
        for (const Source &caller : std::as_const(m_files)) {
            for (auto match = call.globalMatch(caller.masked); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                const int open = int(found.capturedEnd()) - 1;
                const int start = int(found.capturedStart());
                if (start > 0 && caller.masked.at(start - 1) == QLatin1Char(':')
                    && std::none_of(caller.functions.cbegin(), caller.functions.cend(),
                                    [open](const Function &f) { return f.start <= open && open < f.end; }))
                    continue;
                const int close = closing(caller.masked, open);
                if (close < 0)
                    continue;
                const QList<QPair<int, int>> arguments = split(caller.masked, open + 1, close);
                if (position < arguments.size())
                    expression(caller, arguments.at(position).first, arguments.at(position).second, open, depth);
            }
        }
    }
};
