/*
 * Sends info and warning lines, unquoted, to the shared "zov" logging category.
 */
#include "platform/foundation/SystemLog.h"

Q_LOGGING_CATEGORY(lcZov, "zov")

void SystemLog::write(const QString &line)
{
    qCInfo(lcZov).noquote() << line;
}

void SystemLog::warning(const QString &line)
{
    qCWarning(lcZov).noquote() << line;
}
