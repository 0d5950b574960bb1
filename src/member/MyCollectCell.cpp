/*
 * Lays out one goods row of the favourites or history list and fills it from a CollectModel. The
 * constructor builds fixed widgets: a top band, the picture, name and price labels, an off-sale
 * stamp and a delete button. setType and setModel both refill the row through fill. The delete
 * button reports the cell's type and index to the delegate. shownName breaks the name into at most
 * two lines, and nameHeight sizes the label to match.
 */
#include "member/MyCollectCell.h"

#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "goods/ImageButton.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace {
constexpr qreal kBandHeight = 5;
constexpr qreal kPictureLeft = 17.5;
constexpr qreal kPictureTop = kBandHeight + 0.5 + 4.5;
constexpr qreal kPictureSide = 70;
// The name column starts 15 after the picture: 17.5 + 70 + 15 = 102.5.
constexpr qreal kNameLeft = kPictureLeft + kPictureSide + 15;
constexpr qreal kPriceTop = 55;
constexpr int kNameFontSize = 12;
constexpr int kOneLine = 20;
// Label heights for one and two name lines, returned by nameHeight.
constexpr int kTwoLines = 40;

qreal nameWidth()
{
    // Screen width less the picture's right edge (87.5) and 56 more. On a screen 375 wide this
    // gives 231.5.
    return Screen::width() - (kPictureLeft + kPictureSide) - 56;
}

QWidget *line(QWidget *parent, const QRectF &frame, const QColor &colour)
{
    auto *view = new QWidget(parent);
    view->setGeometry(pixelRect(frame));
    Background::fill(view, colour);
    return view;
}
} // namespace

MyCollectCell::MyCollectCell(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    const qreal W = Screen::width();

    line(content, {0, 0, W, kBandHeight}, Palette::background);
    line(content, {0, kBandHeight, W, 0.5}, Palette::separator);

    m_imgView = new ImageView(content);
    m_imgView->setGeometry(pixelRect({kPictureLeft, kPictureTop, kPictureSide, kPictureSide}));
    // Shown until fill sets the picture's address.
    m_imgView->setImageNamed(QStringLiteral("empty140-140"));

    // Created at the two-line height; fill sets the height each name needs.
    m_msgLabel = MyControl::createLabelWithFrame(pixelRect({kNameLeft, kPictureTop + 5, nameWidth(), kTwoLines}),
                                                 kNameFontSize, QString(), Palette::secondaryText, content);
    m_msgLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The lines are broken here (shownName), so the label never wraps or cuts them itself.
    m_msgLabel->setWordWrap(false);
    m_msgLabel->setTextFormat(Qt::PlainText);

    m_priceLabel = MyControl::createLabelWithFrame(pixelRect({kNameLeft, kPriceTop, 150, 25}), Palette::titleFontSize,
                                                   QString(), Palette::accent, content);
    m_priceLabel->setWordWrap(false);

    // The off-sale stamp: its words are drawn over the picture.
    auto *sold = new ImageButton(QStringLiteral("已过期"), QString(), content);
    sold->setFont(Palette::systemFont(Palette::smallFontSize));
    sold->setTitle(QStringLiteral("已下架"), Palette::hintText);
    // Clicks pass through the stamp to whatever lies beneath it.
    sold->setAttribute(Qt::WA_TransparentForMouseEvents);
    sold->setGeometry(pixelRect({W - 69.5, kPriceTop - 3, 52, 23}));
    // Hidden until fill finds a favourite that is off sale.
    sold->hide();
    m_isSoldImg = sold;

    auto *remove = new ImageButton(QStringLiteral("delete_x"), QString(), content);
    remove->setGeometry(pixelRect({W - 46, 5.5, 46, 25}));
    // The image is drawn inset within the 46-wide tap area.
    remove->setImageRect(QRectF(6.5, 0, 33, 25));
    remove->setObjectName(QStringLiteral("deleteButton"));
    connect(remove, &QAbstractButton::clicked, this, &MyCollectCell::deleteTapped);
    m_deleteButton = remove;

    // Bottom separator at 10 + 70 + 4.5 = 84.5, half a point high, so it ends at 85, rowHeight.
    line(content, {0, kPictureTop + kPictureSide + 4.5, W, 0.5}, Palette::separator);
}

void MyCollectCell::setType(int type)
{
    // An unchanged type skips the refill.
    if (m_type == type)
        return;
    m_type = type;
    fill();
}

void MyCollectCell::setModel(const CollectModel &model)
{
    m_model = model;
    fill();
}

int MyCollectCell::nameHeight(const QString &name, int width)
{
    // Measures with the system font at kNameFontSize rather than a label's font, so it can run
    // without a cell.
    return shownName(name, Palette::systemFont(kNameFontSize), width).contains(QLatin1Char('\n')) ? kTwoLines : kOneLine;
}

QString MyCollectCell::shownName(const QString &name, const QFont &font, int width)
{
    // Two lines at the most fit above the price: the name wraps at its words (or anywhere, for a
    // word longer than the line) and what does not fit ends in "…" on the second line.
    const QString flat = name.simplified();
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    int restStart = 0;
    bool more = false;
    layout.beginLayout();
    // Asking for a third line stops the layout; that a third line exists is enough to set `more`.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (lines.size() == 2) {
            more = true;
            break;
        }
        line.setLineWidth(width);
        // When the loop breaks, restStart holds the second line's start, where the elided tail
        // begins.
        restStart = line.textStart();
        // trimmed() drops the spaces left at the break points.
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (!more)
        return lines.join(QLatin1Char('\n'));
    // More than two lines: the second line runs on from where it starts and is cut to fit.
    lines[1] = QFontMetricsF(font).elidedText(flat.mid(restStart).trimmed(), Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

void MyCollectCell::fill()
{
    // A cell without a model only hides the stamp; the other widgets keep what they showed.
    if (!m_model) {
        m_isSoldImg->hide();
        return;
    }
    // History shows goods as they were seen; only favourites mark what went off sale.
    m_isSoldImg->setVisible(m_type == 0 && !m_model->isOnSale());
    // The second argument, "empty140-140", is the same image the constructor set.
    m_imgView->setImageWithURL(NetWorking::defaultNetWorking().imageAddress(m_model->pic(), QStringLiteral("1")),
                               QStringLiteral("empty140-140"));
    QRect frame = m_msgLabel->geometry();
    // Height first, then text, both from the label's current width, so the height and the lines
    // agree.
    frame.setHeight(nameHeight(m_model->name(), frame.width()));
    m_msgLabel->setGeometry(frame);
    m_msgLabel->setText(shownName(m_model->name(), m_msgLabel->font(), frame.width()));
    m_priceLabel->setText(m_model->priceText());
}

void MyCollectCell::deleteTapped()
{
    // With no delegate, or one that reads as gone, a tap does nothing.
    if (MyCollectCellDelegate *delegate = m_delegate.get())
        delegate->myCollectCell(this, m_type, m_index);
}
