#include "platform/ui/ImageView.h"

#include "platform/foundation/ImageLoader.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QString ImageView::pathForImageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString base = QStringLiteral(":/images/") + name;
    for (const QString &path : {base + QStringLiteral(".svg"), base + QStringLiteral(".png")})
        if (QFile::exists(path))
            return path;
    return {};
}

QImage ImageView::imageNamed(const QString &name, qreal devicePixelRatio)
{
    const QString path = pathForImageNamed(name);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        if (renderer.isValid() && !renderer.defaultSize().isEmpty()) {
            QImage image(renderer.defaultSize() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            image.setDevicePixelRatio(devicePixelRatio);
            return image;
        }
        return {};
    }
    return QImage(path);
}

void ImageView::display(const QImage &image)
{
    m_image = image;
    updateGeometry();
    update();
}

void ImageView::setImage(const QImage &image)
{
    ++m_generation;
    m_url.clear();
    display(image);
}

void ImageView::setImageNamed(const QString &name)
{
    setImage(imageNamed(name, devicePixelRatioF()));
}

void ImageView::setImageWithURL(const QUrl &url, const QString &placeholderName)
{
    setImageNamed(placeholderName);
    m_url = url;
    const quint64 generation = m_generation;
    ImageLoader::shared().load(url, this, [this, generation](const QImage &image, bool) {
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
        const QSizeF scaled = imageSize.scaled(QSizeF(size()), aspect);
        target = QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(target, m_image);
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap && m_interactive)
        emit clicked();
}
