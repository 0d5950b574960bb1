/*
 * Turns the command line into URLs and push texts, then the push texts into payloads. The readable
 * payloads are split into the one a first start launches with and the ones delivered after the
 * launch.
 */
#include "app/LaunchArguments.h"

#include "app/PushPayload.h"
#include "platform/foundation/SystemLog.h"

#include <QCommandLineParser>

LaunchArguments LaunchArguments::read(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Lets `-push` be read as the long option `push` instead of as the single letters p, u, s and
    // h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QString::fromLatin1(pushOption),
                                        QStringLiteral("A push payload, as JSON, to receive as the phone receives one."),
                                        QStringLiteral("json")));
    // A parse error is only logged, not returned, and the URLs and push texts below are still
    // taken from the parser.
    if (!parser.parse(arguments))
        SystemLog::warning(QStringLiteral("arguments: %1").arg(parser.errorText()));
    LaunchArguments read;
    read.urls = parser.positionalArguments();
    read.pushes = parser.values(QString::fromLatin1(pushOption));
    return read;
}

QList<QVariantMap> LaunchArguments::pushPayloads() const
{
    QList<QVariantMap> payloads;
    for (const QString &text : pushes) {
        QString whyNot;
        if (const std::optional<QVariantMap> payload = PushPayload::fromJson(text.toUtf8(), &whyNot))
            payloads << *payload;
        else
            SystemLog::warning(QStringLiteral("push argument dropped: %1").arg(whyNot));
    }
    return payloads;
}

LaunchArguments::Launch LaunchArguments::launch() const
{
    Launch launch;
    launch.laterPushes = pushPayloads();
    if (!launch.laterPushes.isEmpty())
        launch.options.remoteNotification = launch.laterPushes.takeFirst();
    return launch;
}
