#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcZov)

// The application's log: one line at a time to stderr under the category "zov", so it can be
// silenced or raised with QT_LOGGING_RULES. Callers never pass secrets or cookie values here.
class SystemLog
{
public:
    static void write(const QString &line);
    static void warning(const QString &line);
};
