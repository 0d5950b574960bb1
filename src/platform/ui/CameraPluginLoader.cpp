#include "platform/ui/CameraPluginLoader.h"

#include "BuildConfig.h"
#include "platform/ui/CameraPlugin.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QPointer>

Q_LOGGING_CATEGORY(lcCamera, "zov.camera")

namespace {

QString &chosenPath()
{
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
    if (tried && triedPath == file)
        return root ? support : nullptr;
    tried = true;
    triedPath = file;
    root = nullptr;
    support = nullptr;

    if (file.isEmpty() || !QFileInfo::exists(file)) {
        qCWarning(lcCamera).noquote() << "camera plugin not found at" << file
                                      << "- working without a camera and without code reading";
        return nullptr;
    }
    QPluginLoader loader(file);
    QObject *instance = loader.instance();
    auto *candidate = qobject_cast<CameraSupport *>(instance);
    if (!candidate) {
        const QString reason = instance ? QStringLiteral("it is not the camera plugin") : loader.errorString();
        qCWarning(lcCamera).noquote() << "camera plugin" << file << "could not be loaded:" << reason
                                      << "- working without a camera and without code reading";
        return nullptr;
    }
    qCInfo(lcCamera).noquote() << "camera plugin loaded from" << file;
    root = instance;
    support = candidate;
    return support;
}
