/*
 * Shows one picture in a widget and supplies the app's named resource pictures. imageNamed answers
 * from a cache shared by all views, keyed by name, size and ratio; on a miss drawNamed tries the
 * pixels baked at build time first, then reads the SVG or PNG resource with its format fixed.
 * setImage, setImageNamed and setImageWithURL all end in display, and setImage bumps a generation
 * counter so that a URL load finishing after a newer request is dropped. Painting fits the picture
 * by content mode, and a tap is a left press followed by a left release inside the view.
 */
#include "platform/ui/ImageView.h"

#include "platform/foundation/ImageLoader.h"
#include "platform/ui/BakedPicture.h"

#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    // Views start transparent to the mouse, so presses reach the widget below until
    // setUserInteractionEnabled(true) clears this.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QString ImageView::pathForImageNamed(const QString &name)
{
    // An empty name stops here, so no bare ":/images/.svg" path is probed.
    if (name.isEmpty())
        return {};
    const QString base = QStringLiteral(":/images/") + name;
    // SVG is tried first, so a name with both files resolves to the vector.
    for (const QString &path : {base + QStringLiteral(".svg"), base + QStringLiteral(".png")})
        if (QFile::exists(path))
            return path;
    return {};
}

namespace {
// A cache key: the same name at another size or ratio is a separate entry. imageNamed turns every
// empty size into QSize(), so all empty sizes share one key.
struct NamedImageKey
{
    QString name;
    QSize size;
    qreal devicePixelRatio;
    bool operator==(const NamedImageKey &other) const
    {
        return name == other.name && size == other.size && devicePixelRatio == other.devicePixelRatio;
    }
};

size_t qHash(const NamedImageKey &key, size_t seed = 0)
{
    // Hashes the same three fields that operator== compares, so equal keys always hash alike, as
    // QCache needs.
    return qHashMulti(seed, key.name, key.size.width(), key.size.height(), key.devicePixelRatio);
}

// Cost in KiB: a few screens' worth of pictures.
constexpr int kNamedImageCacheKiB = 8 * 1024;

QImage bakedNamed(const QString &name, int scale)
{
    // Scale 1 reads "<name>.pixels"; any other scale reads "<name>@2x.pixels". A missing resource
    // gives a null image.
    const QResource resource(QStringLiteral(":/images/") + name
                             + (scale == 1 ? QStringLiteral(".pixels") : QStringLiteral("@2x.pixels")));
    return resource.isValid() ? BakedPicture::decode(resource.uncompressedData()) : QImage();
}

// A small picture from the pixels baked at build time: as it is when it was baked at the size asked,
// else scaled down from the sharper set. Null when it was not baked or is asked larger than that set.
QImage fromBaked(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    const QImage one = bakedNamed(name, 1);
    if (one.isNull())
        return {};
    // Example: a 24x24 one-pixel set asked at its own size with ratio 2 wants 48x48 pixels. That
    // does not match, so the @2x set is read: if it is 48x48 it is returned as is, and a
    // 20x20-point request (40x40 pixels) is scaled down from it.
    const QSize pixels = (size.isEmpty() ? one.size() : size) * devicePixelRatio;
    if (one.size() == pixels)
        return one;
    QImage two = bakedNamed(name, 2);
    if (two.isNull() || pixels.width() > two.width() || pixels.height() > two.height() || pixels.isEmpty())
        return {};
    return two.size() == pixels ? two : two.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage drawNamed(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    // Baked pixels are given the ratio so they measure in points: 48x48 pixels at ratio 2 lay out
    // as 24x24.
    if (QImage baked = fromBaked(name, size, devicePixelRatio); !baked.isNull()) {
        baked.setDevicePixelRatio(devicePixelRatio);
        return baked;
    }
    const QString path = ImageView::pathForImageNamed(name);
    if (path.isEmpty())
        return {};
    // The format is named and not guessed, so only its own reader is loaded (vectors through the
    // toolkit's SVG image plugin, when the first one is drawn), not every image plugin installed.
    const bool vector = path.endsWith(QLatin1String(".svg"));
    QImageReader reader(path, vector ? "svg" : "png");
    reader.setAutoDetectImageFormat(false);
    // With no size asked, an SVG is rendered at the default size its reader reports, and a PNG is
    // read at its own pixel size because points stays empty. An SVG that reports no size gives a
    // null image.
    const QSize points = size.isEmpty() ? (vector ? reader.size() : QSize()) : size;
    if (vector && points.isEmpty())
        return {};
    if (!points.isEmpty())
        reader.setScaledSize(points * devicePixelRatio);
    QImage image = reader.read();
    // A PNG read at its own size is not given the ratio, so sizeHint counts its pixels as points.
    if (!image.isNull() && !points.isEmpty())
        image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
} // namespace

QImage ImageView::imageNamed(const QString &name, qreal devicePixelRatio)
{
    return imageNamed(name, QSize(), devicePixelRatio);
}

QImage ImageView::imageNamed(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    // One cache for the whole process, holding up to 8 MiB of cost; when it is full, QCache drops
    // the entries used least recently.
    static QCache<NamedImageKey, QImage> cache(kNamedImageCacheKiB);
    const NamedImageKey key{name, size.isEmpty() ? QSize() : size, devicePixelRatio};
    if (const QImage *drawn = cache.object(key))
        return *drawn;
    const QImage image = drawNamed(name, key.size, devicePixelRatio);
    // Null results are cached too, so a missing name is looked up only once. Cost is the size in
    // KiB, at least 1: a 48x48 ARGB32 image is 9216 bytes, which costs 9. An image costing more
    // than the whole cache is not kept, but the copy returned here is still valid.
    cache.insert(key, new QImage(image), qMax<int>(1, int(image.sizeInBytes() / 1024)));
    return image;
}

void ImageView::display(const QImage &image)
{
    // display leaves the generation and URL alone, so a load that arrives can use it. Clearing
    // m_name stops paintEvent from redrawing a loaded picture from the resource.
    m_image = image;
    m_name.clear();
    updateGeometry();
    update();
}

void ImageView::setImage(const QImage &image)
{
    // Any callback from an earlier setImageWithURL now sees a different generation and is ignored.
    ++m_generation;
    m_url.clear();
    display(image);
}

void ImageView::setImageNamed(const QString &name)
{
    setImage(imageNamed(name, devicePixelRatioF()));
    // m_name is set after setImage, which cleared it, and only when the name was found.
    if (!m_image.isNull())
        m_name = name;
}

void ImageView::setImageWithURL(const QUrl &url, const QString &placeholderName)
{
    // The placeholder goes first: it bumps the generation and clears the URL. Only then is the URL
    // stored and the new generation captured.
    setImageNamed(placeholderName);
    m_url = url;
    const quint64 generation = m_generation;
    ImageLoader::shared().load(url, this, [this, generation](const QImage &image, bool) {
        // A null image, as from a failed load, leaves the placeholder. display is used instead of
        // setImage so the generation and URL stay as they are.
        if (generation == m_generation && !image.isNull())
            display(image);
    });
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setUserInteractionEnabled(bool enabled)
{
    m_interactive = enabled;
    // Not interactive: taps go to whatever is underneath, as on the phone.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

QSize ImageView::sizeHint() const
{
    // The hint is in points: a 48x48 image at ratio 2 hints 24x24, and a null image gives an
    // invalid size.
    return m_image.isNull() ? QSize() : (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    QRectF target(rect());
    if (m_contentMode != ContentMode::ScaleToFill) {
        const Qt::AspectRatioMode aspect = m_contentMode == ContentMode::ScaleAspectFit
                                               ? Qt::KeepAspectRatio
                                               : Qt::KeepAspectRatioByExpanding;
        // Example: a 100x50-point image in a 200x200 view fits as 200x100 at y 50, and fills as
        // 400x200 at x -100; the clip set below trims the overflow.
        const QSizeF scaled = imageSize.scaled(QSizeF(size()), aspect);
        target = QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    // A named picture stretched to the view is drawn for the view's size once and then copied, in
    // place of scaling it at every paint.
    if (!m_name.isEmpty() && m_contentMode == ContentMode::ScaleToFill && imageSize != QSizeF(size())) {
        // If this draw fails, painting falls through and stretches m_image.
        const QImage sized = imageNamed(m_name, size(), devicePixelRatioF());
        if (!sized.isNull()) {
            painter.drawImage(target, sized);
            return;
        }
    }
    painter.drawImage(target, m_image);
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a tap, and each later press resets it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the bounds, or of another button, cancels the tap. It is emitted only
    // while interaction is enabled.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap && m_interactive)
        emit clicked();
}
