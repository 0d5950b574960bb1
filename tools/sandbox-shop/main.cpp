// sandbox-shop: serves the sample shop on 127.0.0.1 for running the application by hand.
//   sandbox-shop [--port N] [--port-file FILE] [--data DIR]

#include "SandboxServer.h"
#include "SandboxShop.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <csignal>
#include <cstdio>

namespace {

// Set only while listen() runs, so a signal arriving before or after it finds no server to stop.
SandboxServer *running = nullptr;

void stopOnSignal(int)
{
    if (running)
        running->stop();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sandbox-shop"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A local shop server answering from a folder of sample data."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Written with the port once the server accepts connections."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("The data folder."), QStringLiteral("DIR"),
                                        QStringLiteral(SANDBOX_DEFAULT_DATA_DIR));
    parser.addOptions({portOption, portFileOption, dataOption});
    parser.process(app);

    bool portOk = false;
    const int requestedPort = parser.value(portOption).toInt(&portOk);
    // toInt rejects text such as "80a". Port 0 is accepted and lets bind choose a free port.
    if (!portOk || requestedPort < 0 || requestedPort > 65535) {
        std::fprintf(stderr, "sandbox-shop: bad port \"%s\"\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    const QString data = parser.value(dataOption);
    // This check comes first because SandboxShop would canonicalise a missing folder to an empty
    // path and then answer 404 for every file.
    if (!QFileInfo(data).isDir()) {
        std::fprintf(stderr, "sandbox-shop: no data folder \"%s\"\n", qPrintable(data));
        return 2;
    }

    SandboxShop shop(data);
    SandboxServer server(shop);
    // bind returns the port actually bound, so with 0 the chosen port is what the port file and
    // the log show. A result of zero or less means failure.
    const int port = server.bind(requestedPort);
    if (port <= 0) {
        std::fprintf(stderr, "sandbox-shop: cannot listen on 127.0.0.1:%d\n", requestedPort);
        return 1;
    }
    // The socket already queues connections, so the port file may appear before listen() runs.
    if (parser.isSet(portFileOption)) {
        // QSaveFile writes to a temporary file and renames it on commit, so a reader polling for
        // the port file never sees it half written.
        QSaveFile portFile(parser.value(portFileOption));
        if (!portFile.open(QIODevice::WriteOnly) || portFile.write(QByteArray::number(port) + '\n') < 0
            || !portFile.commit()) {
            std::fprintf(stderr, "sandbox-shop: cannot write the port file\n");
            return 1;
        }
    }
    std::fprintf(stderr, "sandbox-shop: http://127.0.0.1:%d (data %s)\n", port, qPrintable(QFileInfo(data).absoluteFilePath()));
    std::fflush(stderr);

    // The handlers are installed only after running is set. SIGPIPE is ignored so that a client
    // closing its socket mid-reply does not end the process.
    running = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    const bool ok = server.listen();
    // Cleared before the server goes out of scope, so a late signal no longer reaches it.
    // listen()'s result sets the exit status.
    running = nullptr;
    return ok ? 0 : 1;
}
