#pragma once

#include "app/AppDelegate.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

// What the application was started with: URLs (its own "zovmarket" scheme or an outside
// application's hand-back), each a plain argument, and push payloads, each the JSON text after
// `--push` (`--push '{"type":"goods","params_value":"42"}'` or `--push=...`). The option names a
// push, so a text is never taken for one by its look.
struct LaunchArguments {
    static constexpr char pushOption[] = "push";

    QStringList urls;   // as given; the receiver decides which are URLs
    QStringList pushes; // the JSON texts, as given

    // Reads the application's arguments, the program's name first. An unknown option or a
    // `--push` without its text is logged and left out; the rest is still read.
    static LaunchArguments read(const QStringList &arguments);

    // The payloads of `pushes` that read as push payloads, in order; each other one is dropped
    // with a log line.
    QList<QVariantMap> pushPayloads() const;
    // How a first start launches: from the first readable push, as the phone launches from a
    // notification; any further ones arrive after the launch, as pushes received while it runs.
    struct Launch {
        LaunchOptions options;
        QList<QVariantMap> laterPushes;
    };
    Launch launch() const;
};
