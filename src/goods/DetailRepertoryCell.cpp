/*
 * Lays out warehouse tags in two steps. The static frameRepertoryList works out each tag's frame
 * and the row height from text widths and stores the frames in the models. Later, setRepertoryList
 * builds one outlined label per model at its stored frame inside m_repertoryBgView. The list must
 * pass through frameRepertoryList first, since the labels are placed only from frame().
 */
#include "goods/DetailRepertoryCell.h"

#include "core/MyControl.h"
#include "core/FittedText.h"
#include "core/Palette.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int tagPixelSize = Palette::bodyFontSize;
constexpr qreal tagHeight = 20;
constexpr qreal firstLineY = 15;
constexpr qreal lineStep = 30;
constexpr qreal tagGap = 5;
// The tag area starts 5 after the 75-wide title that begins at 17.5, which puts it at 97.5.
constexpr qreal areaLeft = 17.5 + 75 + 5;
const char tagName[] = "repertoryTag";

// A tag is one line: line breaks and runs of blanks in a name from the server are one blank.
QString tagText(const RepertoryModel &model)
{
    return model.name().simplified();
}
} // namespace

qreal DetailRepertoryCell::tagAreaWidth()
{
    // For a 375 screen the area is 265 wide; a screen narrower than 110 gives 0.
    return qMax<qreal>(0, Screen::width() - 110);
}

qreal DetailRepertoryCell::frameRepertoryList(QList<RepertoryModel> &list)
{
    if (list.isEmpty())
        return emptyCellHeight;
    const QFontMetricsF metrics(Palette::systemFont(tagPixelSize));
    const qreal area = tagAreaWidth();
    qreal x = 0;
    qreal y = firstLineY;
    for (RepertoryModel &model : list) {
        const qreal text = metrics.boundingRect(QRectF(0, 0, 1e6, 30), 0, tagText(model)).width();
        // A text 40 wide gives a 48-wide tag, and a name wider than the area is capped at the
        // area's width.
        const qreal width = qMin(text + 8, area);
        // A tag that starts a line never wraps, so an overlong tag never leaves an empty line
        // before it. With 265 of room, tags 120 and 130 wide share the first line, the second at x
        // 125, and a third 20 wide wraps to y 45.
        if (x > 0 && x + width > area) {
            y += lineStep;
            x = 0;
        }
        model.setFrame(QRectF(x, y, width, tagHeight));
        x += width + tagGap;
    }
    // One line gives a row height of 50, and two lines give 80.
    return y + 35;
}

DetailRepertoryCell::DetailRepertoryCell(QWidget *parent) : TableViewCell(Style::Default, identifier(), parent)
{
    setSelectionStyle(SelectionStyle::None);
    resize(Screen::width(), int(emptyCellHeight));
    m_titleLabel = MyControl::createLabelWithFrame(pixelRect(QRectF(17.5, 0, 75, 50)), Palette::titleFontSize,
                                                   QStringLiteral("发货仓库:"), Qt::black, contentView());
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_repertoryBgView = new QWidget(contentView());
    m_repertoryBgView->setGeometry(pixelRect(QRectF(areaLeft, 0, tagAreaWidth(), emptyCellHeight)));
    m_repertoryBgView->show();
}

void DetailRepertoryCell::setRepertoryList(const QList<RepertoryModel> &list)
{
    // The old tags are deleted first, so a refill does not stack new labels on old ones.
    qDeleteAll(tags());
    qreal height = emptyCellHeight;
    for (const RepertoryModel &model : list) {
        const QRectF frame = model.frame();
        QLabel *tag = MyControl::createLabelWithFrame(pixelRect(QRectF(saneLength(frame.x()), saneLength(frame.y()),
                                                                        saneLength(frame.width()),
                                                                        saneLength(frame.height()))),
                                                      tagPixelSize, tagText(model), Palette::accent, m_repertoryBgView);
        tag->setObjectName(QLatin1String(tagName));
        tag->setWordWrap(false);
        tag->setAlignment(Qt::AlignCenter);
        // Qt style sheets draw whole pixels: the 0.5-point outline is the thinnest line there is.
        tag->setStyleSheet(QStringLiteral("#repertoryTag { border: 1px solid %1; border-radius: 5px; }")
                                   .arg(Palette::styleSheetColor(Palette::accent)));
        FittedText::shrink(tag, tagPixelSize);
        // The height ends as the last tag's y plus 35; an empty list keeps 50.
        height = saneLength(frame.y()) + 35;
    }
    m_repertoryBgView->setGeometry(pixelRect(QRectF(areaLeft, 0, tagAreaWidth(), height)));
}

QList<QLabel *> DetailRepertoryCell::tags() const
{
    // Only direct children with the tag object name count, so the area's other children are never
    // returned or deleted.
    return m_repertoryBgView->findChildren<QLabel *>(QLatin1String(tagName), Qt::FindDirectChildrenOnly);
}

void DetailRepertoryCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    QPainter(this).fillRect(QRectF(0, 0, width(), 0.5), Palette::separator);
}
