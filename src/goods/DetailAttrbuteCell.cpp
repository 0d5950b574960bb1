/*
 * Builds one attribute row: the attribute's name on the left and, to its right, one
 * AttrValueButton per value placed at its precomputed frame. setAttrList throws the old buttons
 * away, builds new ones and checks the first whose attr_val_id matches the default. clickButton
 * moves the checked look by hand and tells the delegate about the tapped entry, together with the
 * default remembered from the last fill. The row's height comes from the last frame's y.
 */
#include "goods/DetailAttrbuteCell.h"

#include "core/MyControl.h"
#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

namespace {

constexpr qreal bottomBelowLastLine = 37.5;
constexpr qreal labelX = 17.5;
constexpr qreal labelWidth = 50;
constexpr qreal rightMargin = 17.5;

// A value button: a stretched background picture per look and the value's name, shrunk to fit.
// It is checkable only to carry the selected look; a tap never toggles it by itself.
class AttrValueButton : public QAbstractButton
{
public:
    explicit AttrValueButton(QWidget *parent) : QAbstractButton(parent) { setCheckable(true); }

protected:
    // With this empty, a click never changes the checked state by itself. Only clickButton does,
    // so tapping the selected button leaves it checked.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        // The pictures keep their corners and edges; the middle stretches.
        const QImage background = ImageView::imageNamed(selected ? QStringLiteral("attr_yes") : QStringLiteral("attr_no"),
                                                        devicePixelRatioF());
        if (!background.isNull()) {
            // qDrawBorderPixmap draws these edge strips at their own size and stretches only the
            // middle. Each picture has its own caps.
            const QMargins caps = selected ? QMargins(3, 3, 15, 15) : QMargins(5, 5, 10, 10);
            QPixmap pixmap = QPixmap::fromImage(background);
            pixmap.setDevicePixelRatio(background.devicePixelRatio());
            qDrawBorderPixmap(&painter, rect(), caps, pixmap);
        }
        QFont font = this->font();
        // The name's pixel size comes from FittedText for this text and the button's size,
        // starting from bodyFontSize.
        font.setPixelSize(FittedText::pixelSize(font, Palette::bodyFontSize, text(), size(), false));
        painter.setFont(font);
        painter.setPen(selected ? Palette::accent : Palette::hintText);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

qreal DetailAttrbuteCell::heightFor(const QList<AttrbuteFrameModel> &data)
{
    // The frames are taken to be in line order, so the last one lies on the last line. An empty
    // list gives a 0-high row.
    return data.isEmpty() ? 0 : data.last().frame.y() + bottomBelowLastLine;
}

DetailAttrbuteCell::DetailAttrbuteCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    const qreal W = Screen::width();
    m_classLabel = MyControl::createLabelWithFrame(QRectF(labelX, 0, labelWidth, 50).toRect(), Palette::titleFontSize,
                                                   QString(), Qt::black, contentView());
    m_attrBgView = new QWidget(contentView());
    m_attrBgView->setObjectName(QStringLiteral("attrBgView"));
    // On a 375-wide screen the button area starts at x 67.5 and is 375 - 17.5 - 50 - 17.5 = 290
    // wide.
    m_attrBgView->setGeometry(QRectF(labelX + labelWidth, 0, W - labelX - labelWidth - rightMargin, 50).toRect());
}

void DetailAttrbuteCell::setAttrList(const QList<AttrbuteFrameModel> &data,
                                     const std::optional<AttributeModel> &defaultModel)
{
    // The old buttons go later: the delegate refills the row from inside a button's own tap.
    for (QAbstractButton *old : qAsConst(m_buttons)) {
        old->hide();
        old->deleteLater();
    }
    m_buttons.clear();
    // The selection is cleared before the new buttons are built, so no stale button stays
    // selected.
    m_selectedButton = nullptr;
    m_data = data;
    m_defaultAttrModel = defaultModel;
    m_classLabel->clear();

    // The button area is as tall as the row, so every line of buttons can be tapped.
    const qreal height = heightFor(data);
    // At least 50 high, so a single line keeps the constructor's height; 82.5 becomes 83.
    m_attrBgView->resize(m_attrBgView->width(), qMax(50, qCeil(height)));

    for (int i = 0; i < data.size(); ++i) {
        const AttrbuteFrameModel &model = data.at(i);
        auto *button = new AttrValueButton(m_attrBgView);
        button->setText(model.attrModel.attr_val_name());
        button->setGeometry(model.frame.toRect());
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QAbstractButton::clicked, this, [this, button] { clickButton(button); });
        button->show();
        m_buttons.append(button);
        // The name comes from the first entry alone, so an empty list leaves the label blank.
        if (i == 0)
            m_classLabel->setText(model.attrModel.attr_name() + QLatin1Char(':'));
        const QString valueID = model.attrModel.attr_val_id();
        // Only the first match is checked. An empty attr_val_id never matches, even when the
        // default's is empty too.
        if (!m_selectedButton && defaultModel && !valueID.isEmpty() && valueID == defaultModel->attr_val_id()) {
            button->setChecked(true);
            m_selectedButton = button;
        }
    }
    FittedText::shrink(m_classLabel, Palette::titleFontSize);
}

void DetailAttrbuteCell::clickButton(QAbstractButton *button)
{
    const int index = m_buttons.indexOf(button);
    // Taps from buttons not in the current list, and repeat taps on the selected one, do nothing
    // and are not reported.
    if (index < 0 || button == m_selectedButton)
        return;
    if (m_selectedButton)
        m_selectedButton->setChecked(false);
    button->setChecked(true);
    m_selectedButton = button;
    if (auto *delegate = m_delegate.get())
        delegate->selectedAttrbuteFrameModel(m_data.at(index), m_defaultAttrModel);
}

void DetailAttrbuteCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    // A 0.5-high separator along the top edge, painted after the base cell.
    painter.fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
}
