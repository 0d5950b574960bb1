#pragma once

#include <QFileInfo>
#include <QObject>
#include <QPluginLoader>
#include <QString>

// One of our Qt plugins (the camera, the network stack, the keychain) loaded from its file, its
// root object taken as the interface the caller expects. Never unloaded: what a plugin made may
// live until the process ends.
template <typename Interface>
struct PluginFile
{
    enum class Failure { None, Missing, NotLoaded, OtherPlugin };

    QObject *root = nullptr;
    Interface *instance = nullptr;
    Failure failure = Failure::None;
    QString loaderError; // NotLoaded: what Qt said

    static PluginFile load(const QString &file)
    {
        PluginFile plugin;
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            plugin.failure = Failure::Missing;
            return plugin;
        }
        QPluginLoader loader(file);
        plugin.root = loader.instance();
        plugin.instance = qobject_cast<Interface *>(plugin.root);
        if (!plugin.root) {
            plugin.failure = Failure::NotLoaded;
            plugin.loaderError = loader.errorString();
        } else if (!plugin.instance) {
            plugin.failure = Failure::OtherPlugin;
        }
        return plugin;
    }

    // Why it failed, for a plugin called `what` ("the network module"); empty when it did not.
    QString reason(const QString &file, const QString &what) const
    {
        switch (failure) {
        case Failure::Missing:
            return QStringLiteral("%1 is not at \"%2\"").arg(what, file);
        case Failure::NotLoaded:
            return QStringLiteral("%1 \"%2\" could not be loaded: %3").arg(what, file, loaderError);
        case Failure::OtherPlugin:
            return QStringLiteral("\"%1\" is not %2").arg(file, what);
        case Failure::None:
            break;
        }
        return {};
    }
};
