/*
 * Resolves where the camera plugin lives (a path set through setPath, else the path fixed at build
 * time) and loads the plugin the first time support() is called. The outcome is cached for each
 * path, so a path that fails logs one warning and is not tried again, and a path that loads keeps
 * its instance. A new load is attempted only when path() returns something other than the path
 * last tried.
 */
#include "platform/ui/CameraPluginLoader.h"

#include "BuildConfig.h"
#include "platform/foundation/PluginFile.h"
#include "platform/ui/CameraPlugin.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcCamera, "zov.camera")

namespace {

QString &chosenPath()
{
    // Empty means that no path was set, so path() falls back to builtPath().
    static QString path;
    return path;
}

} // namespace

QString CameraPluginLoader::builtPath() { return QString::fromUtf8(BuildConfig::cameraPluginPath); }

void CameraPluginLoader::setPath(const QString &path) { chosenPath() = path; }

QString CameraPluginLoader::path() { return chosenPath().isEmpty() ? builtPath() : chosenPath(); }

CameraSupport *CameraPluginLoader::support()
{
    // Never unloaded: Qt Multimedia is not made to leave a running process.
    static QString triedPath;
    static bool tried = false;
    static QPointer<QObject> root;
    static CameraSupport *support = nullptr;

    const QString file = path();
    // Same path as last time: the cached outcome is returned, or null if the plugin's root object
    // has been destroyed since, because the QPointer then reads as null.
    if (tried && triedPath == file)
        return root ? support : nullptr;
    tried = true;
    triedPath = file;
    // Cleared before loading, so a failed load on a new path leaves no instance from the previous
    // path behind.
    root = nullptr;
    support = nullptr;

    const auto plugin = PluginFile<CameraSupport>::load(file);
    using Failure = PluginFile<CameraSupport>::Failure;
    if (plugin.failure == Failure::Missing) {
        qCWarning(lcCamera).noquote() << "camera plugin not found at" << file
                                      << "- working without a camera and without code reading";
        return nullptr;
    }
    if (plugin.failure != Failure::None) {
        // OtherPlugin gets its own wording; every other failure reports the loader's own message.
        const QString reason =
            plugin.failure == Failure::OtherPlugin ? QStringLiteral("it is not the camera plugin") : plugin.loaderError;
        qCWarning(lcCamera).noquote() << "camera plugin" << file << "could not be loaded:" << reason
                                      << "- working without a camera and without code reading";
        return nullptr;
    }
    qCInfo(lcCamera).noquote() << "camera plugin loaded from" << file;
    root = plugin.root;
    support = plugin.instance;
    return support;
}
