#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

class QPainter;

// One button of the shop's tab bar: its glyph over its title, grey or (selected) pink, and a tag
// that names its tab (tab index + 1). Its selected state is set by the tab bar, not by the click.
// Drawn with the painter: the tab bar is on the first frame, and parsing pictures with text in
// them there would cost more than the rest of the bar. What it draws is kept in the cache folder,
// named by everything it depends on (glyph, title, colour, size, font), so that later starts copy
// their pixels instead of drawing the lines and loading the title's glyphs again.
class TabBarButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Glyph { Home, Categories, Cart, Member };
    Q_ENUM(Glyph)

    // The drawing's own square, scaled to the smaller side of the button.
    static constexpr int artSide = 49;
    // The title's height in the drawing's units.
    static constexpr qreal titlePixels = 10;
    static QColor normalColor() { return QColor(0x89, 0x89, 0x89); }
    static QColor selectedColor() { return QColor(0xFF, 0x33, 0x66); }

    TabBarButton(Glyph glyph, const QString &title, int tag, QWidget *parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    QString title() const { return text(); }
    int tag() const { return m_tag; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // The folder of the kept pictures; empty when the system names no cache folder.
    static QString pictureFolder();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString pictureKey(const QSize &pixels, qreal devicePixelRatio) const;
    // The picture of the present state: the one this button showed last in that state, else the
    // kept one; null when there is none yet (then one is drawn and kept once the event loop is
    // back).
    QImage keptPicture(const QSize &pixels, qreal devicePixelRatio);
    void keepPicture(const QString &key, const QSize &pixels, qreal devicePixelRatio);
    void paint(QPainter &p) const;

    Glyph m_glyph;
    int m_tag;
    bool m_selected = false;
    // One picture for each state, so that switching tabs back and forth reads no file again.
    struct Shown
    {
        QString key;
        QImage picture;
    };
    Shown m_shown[2]; // [m_selected]
};
