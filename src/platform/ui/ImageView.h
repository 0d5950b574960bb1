#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

// Shows a picture: one named by the screens (":/images/<name>.svg", else ".png") or one loaded by
// URL through ImageLoader, with a named placeholder shown until it arrives. Like the phone's image
// view it ignores taps unless userInteractionEnabled is set; then a tap emits clicked().
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill };
    Q_ENUM(ContentMode)

    explicit ImageView(QWidget *parent = nullptr);

    // The resource picture of that name, or a null image when there is none. An SVG is drawn at its
    // own size in points, sharp on high-density screens; a small one comes from the pixels baked for
    // it at build time (one and two pixels a point) wherever those are sharp enough.
    static QImage imageNamed(const QString &name, qreal devicePixelRatio = 1.0);
    // The same drawn to fill `size` points (an SVG rendered at that size, a PNG scaled); an empty
    // size is the picture's own. Each name, size and ratio is drawn once and the image shared, so a
    // placeholder shown on every tile of a grid costs one drawing, not one per tile.
    static QImage imageNamed(const QString &name, const QSize &size, qreal devicePixelRatio);
    // The resource file of a named picture (".svg" before ".png"), or empty when there is none.
    static QString pathForImageNamed(const QString &name);

    QImage image() const { return m_image; }
    // Shows `image` and forgets any URL still loading.
    void setImage(const QImage &image);
    // A missing name shows nothing.
    void setImageNamed(const QString &name);
    // Shows the placeholder now and the URL's picture when it arrives; a later setImage... call
    // wins over a load still under way. A failed load leaves the placeholder.
    void setImageWithURL(const QUrl &url, const QString &placeholderName = {});
    QUrl imageURL() const { return m_url; }

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    bool isUserInteractionEnabled() const { return m_interactive; }
    void setUserInteractionEnabled(bool enabled);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void display(const QImage &image);

    QImage m_image;
    QString m_name; // of the named picture shown, which is drawn afresh for the view's size
    QUrl m_url;
    quint64 m_generation = 0; // which request an arriving picture answers
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    bool m_interactive = false;
    bool m_pressed = false;
};
