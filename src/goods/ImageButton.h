#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QString>

// A button drawn as a named picture, with a second picture for its selected look. It is checkable
// only to carry that look: a tap never toggles it, its owner decides. Disabled, it is drawn faded.
class ImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImageButton(const QString &imageName, const QString &selectedImageName = QString(),
                         QWidget *parent = nullptr);

    QString imageName() const { return m_imageName; }
    // A row reused for another item shows another picture.
    void setImageName(const QString &imageName);
    QString selectedImageName() const { return m_selectedImageName; }
    // The picture's place in the button; the whole button unless set.
    void setImageRect(const QRectF &rect);
    // Words drawn centred over the picture in the button's font (text() reads them back).
    void setTitle(const QString &title, const QColor &colour);
    // The name of the picture the button shows now.
    QString shownImageName() const;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imageName;
    QString m_selectedImageName;
    QRectF m_imageRect;
    QColor m_titleColour = Qt::black;
};
