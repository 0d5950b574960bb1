// Bakes the small named pictures at build time: each SVG given is drawn at one and at two pixels
// per point and written as "<name>.pixels" and "<name>@2x.pixels" (see platform/ui/BakedPicture.h)
// into the output folder, so the application shows them without drawing vectors at run time.
//   picture-baker <output folder> <picture.svg>...
#include "platform/ui/BakedPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {
bool bake(const QString &svgPath, const QDir &out)
{
    QSvgRenderer renderer(svgPath);
    const QSize points = renderer.defaultSize();
    if (!renderer.isValid() || points.isEmpty()) {
        std::fprintf(stderr, "picture-baker: %s is not a picture that can be drawn\n", qPrintable(svgPath));
        return false;
    }
    const QString name = QFileInfo(svgPath).completeBaseName();
    for (const int scale : {1, 2}) {
        QImage image(points * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(scale);
        const QByteArray pixels = BakedPicture::encode(image);
        const QString target = out.filePath(name + (scale == 1 ? QStringLiteral(".pixels") : QStringLiteral("@2x.pixels")));
        QSaveFile file(target);
        if (pixels.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pixels) != pixels.size()
            || !file.commit()) {
            std::fprintf(stderr, "picture-baker: cannot write %s\n", qPrintable(target));
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    // Pictures may hold text, which needs the font machinery; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: picture-baker <output folder> <picture.svg>...\n");
        return 2;
    }
    const QDir out(arguments.at(1));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "picture-baker: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    for (qsizetype i = 2; i < arguments.size(); ++i)
        if (!bake(arguments.at(i), out))
            return 1;
    return 0;
}
