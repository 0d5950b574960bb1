#pragma once

#include <QString>

class CameraSupport;

// Finds the camera plugin (camera and code reading) when it is first needed and keeps it loaded.
class CameraPluginLoader
{
public:
    // The plugin, or null when it cannot be loaded (said once in the log for each path tried).
    static CameraSupport *support();

    // The plugin's file, as the build placed it.
    static QString builtPath();
    // Where the plugin is looked for (tests point it elsewhere); empty restores the built path.
    // The plugin is loaded at most once per path.
    static void setPath(const QString &path);
    static QString path();
};
