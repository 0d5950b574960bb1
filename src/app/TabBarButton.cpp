#include "app/TabBarButton.h"

#include "platform/ui/BakedPicture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace {
// Lines are 2.4 wide in the 49-unit square; joins and ends as the shop's tab pictures have them.
QPen line(const QColor &color, Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen pen(color, 2.4, Qt::SolidLine, cap, join);
    pen.setMiterLimit(4);
    return pen;
}

void drawGlyph(QPainter &p, TabBarButton::Glyph glyph, const QColor &color)
{
    switch (glyph) {
    case TabBarButton::Glyph::Home: {
        p.setPen(line(color, Qt::FlatCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{12, 22}, {24.5, 11}, {37, 22}, {37, 33}, {12, 33}}));
        p.fillRect(QRectF(21, 24, 7, 9), color); // the door
        break;
    }
    case TabBarButton::Glyph::Categories:
        p.setPen(line(color));
        p.setBrush(Qt::NoBrush);
        for (const QPointF &corner : {QPointF(13, 10), QPointF(26, 10), QPointF(13, 23)})
            p.drawRoundedRect(QRectF(corner, QSizeF(10, 10)), 2, 2);
        p.drawEllipse(QPointF(31, 28), 5.2, 5.2);
        break;
    case TabBarButton::Glyph::Cart: {
        p.setPen(line(color, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{10, 11}, {15, 11}, {19, 28}, {35, 28}, {38, 16}, {16.5, 16}}));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(21, 32.5), 2.3, 2.3); // the wheels
        p.drawEllipse(QPointF(33, 32.5), 2.3, 2.3);
        break;
    }
    case TabBarButton::Glyph::Member: {
        p.setPen(line(color, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24.5, 17), 6, 6);
        QPainterPath shoulders(QPointF(13, 34));
        shoulders.cubicTo(13, 26, 18, 24, 24.5, 24);
        shoulders.cubicTo(31, 24, 36, 26, 36, 34);
        p.drawPath(shoulders);
        break;
    }
    }
}

// Raised whenever the drawing changes, so that no picture drawn by an older build is shown.
constexpr int kPictureVersion = 1;

// Empty when there is no cache folder: then nothing is kept.
QString pictureFile(const QString &key)
{
    const QString folder = TabBarButton::pictureFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".pixels");
}

// A kept picture is its key's text and a line end, then its pixels (BakedPicture's layout): a
// file of another key (a hash collision), a cut or a foreign one reads as none.
QImage readPicture(const QString &key)
{
    const QString path = pictureFile(key);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = key.toUtf8() + '\n';
    if (file.size() > head.size() + BakedPicture::headerSize + 4LL * BakedPicture::maxSide * BakedPicture::maxSide)
        return {}; // not one of ours: not read whole
    const QByteArray data = file.readAll();
    if (!data.startsWith(head))
        return {};
    return BakedPicture::decode(QByteArray::fromRawData(data.constData() + head.size(), data.size() - head.size()));
}

void writePicture(const QString &key, const QImage &picture)
{
    const QString path = pictureFile(key);
    const QByteArray pixels = BakedPicture::encode(picture);
    if (path.isEmpty() || pixels.isEmpty() || !QDir().mkpath(TabBarButton::pictureFolder()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(key.toUtf8() + '\n');
    file.write(pixels);
    file.commit(); // a failed write leaves no file: the next start draws again
}
} // namespace

QString TabBarButton::pictureFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/tabbar");
}

TabBarButton::TabBarButton(Glyph glyph, const QString &title, int tag, QWidget *parent)
    : QAbstractButton(parent), m_glyph(glyph), m_tag(tag)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
}

void TabBarButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TabBarButton::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pixels.isEmpty())
        return;
    const QImage kept = keptPicture(pixels, ratio);
    QPainter p(this);
    if (!kept.isNull())
        p.drawImage(QPointF(0, 0), kept);
    else
        paint(p);
}

QString TabBarButton::pictureKey(const QSize &pixels, qreal devicePixelRatio) const
{
    const QFont font = this->font();
    const QFontInfo face(font);
    return QStringLiteral("%1 %2 %3 %4x%5@%6 %7 %8 %9")
        .arg(QString::number(kPictureVersion) + QLatin1Char(' ') + QString::number(int(m_glyph)),
             (m_selected ? selectedColor() : normalColor()).name(QColor::HexArgb), QString::number(pixels.width()),
             QString::number(pixels.height()), QString::number(devicePixelRatio), QString::fromLatin1(qVersion()),
             font.key(), face.family() + QLatin1Char(' ') + face.styleName(), text());
}

QImage TabBarButton::keptPicture(const QSize &pixels, qreal devicePixelRatio)
{
    const QString key = pictureKey(pixels, devicePixelRatio);
    Shown &shown = m_shown[m_selected];
    if (key == shown.key)
        return shown.picture;
    shown.key = key;
    shown.picture = readPicture(key);
    if (shown.picture.size() == pixels) {
        shown.picture.setDevicePixelRatio(devicePixelRatio);
        return shown.picture;
    }
    shown.picture = QImage();
    // Drawn for keeping once the frame is out: a start without the picture pays nothing more
    // before its first frame than drawing the button.
    QTimer::singleShot(0, this, [this, key, pixels, devicePixelRatio] { keepPicture(key, pixels, devicePixelRatio); });
    return {};
}

void TabBarButton::keepPicture(const QString &key, const QSize &pixels, qreal devicePixelRatio)
{
    if (key != pictureKey(pixels, devicePixelRatio)) {
        // The state changed since: its own paint asks again, and so does this one when it comes back.
        for (Shown &shown : m_shown)
            if (shown.key == key && shown.picture.isNull())
                shown.key.clear();
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p);
    p.end();
    writePicture(key, image);
    m_shown[m_selected] = {key, image};
}

void TabBarButton::paint(QPainter &p) const
{
    const QColor color = m_selected ? selectedColor() : normalColor();
    const int side = qMin(width(), height());
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((width() - side) / 2, (height() - side) / 2);
    p.scale(qreal(side) / artSide, qreal(side) / artSide);
    drawGlyph(p, m_glyph, color);

    // The title: 10 units high, centred on x 24.5 with its baseline at y 45. It is the button's
    // own font (the application's) scaled down by the painter, not a 10-pixel font: a size of its
    // own would make the tab bar look up and size a font face for itself on the first frame, the
    // dearest part of drawing the bar.
    const QFont font = this->font();
    const int fontPixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const qreal scale = fontPixels > 0 ? titlePixels / fontPixels : 1;
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text()) * scale;
    p.scale(scale, scale);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QPointF(24.5 - advance / 2, 45) / scale, text());
}
