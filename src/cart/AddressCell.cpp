/*
 * Draws one address in a list as a white card holding name, phone, address and masked idcard
 * lines, with a status image. The card grows from one address line to two when the address text is
 * wider than its frame; heightForModel makes the same check, so the row height and the layout
 * agree. Every setter reruns layoutSubviews, which positions the labels, fits their text and
 * colours the card for the cell type. In choose mode the card shows the selected state; in display
 * mode the text is simply coloured; otherwise the card shows the default address.
 */
#include "cart/AddressCell.h"

#include "cart/CutLines.h"
#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>

namespace {
constexpr qreal kLeft = 17.5;
constexpr qreal kCardTop = 5.5;
constexpr qreal kCardHeight = 74;
// The two-line card is 15 taller than the one-line card, matching the extra 15 of address height.
constexpr qreal kTwoLineCardHeight = 89;
constexpr qreal kNameTop = 8;
constexpr qreal kNameHeight = 30;
constexpr qreal kLabelWidth = 150;
constexpr qreal kImageSide = 21;
constexpr int kAddressFontSize = 11;
constexpr QColor kChosenCard{255, 209, 221};

// Every width in the cell comes from the main screen, not from the cell's own width.
qreal screenWidth() { return Screen::mainBounds().width(); }
} // namespace

AddressCell::AddressCell(QWidget *parent) : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    const qreal W = screenWidth();

    m_topStrip = new QWidget(content);
    m_topStrip->setGeometry(pixelRect({0, 0, W, 5}));
    Background::fill(m_topStrip, Palette::background);
    auto *stripLine = new QWidget(content);
    stripLine->setGeometry(pixelRect({0, 5, W, 1}));
    Background::fill(stripLine, Palette::separator);

    m_bgView = new QWidget(content);
    Background::fill(m_bgView, Qt::white);
    m_nameLabel = MyControl::createLabelWithFrame(pixelRect({kLeft, kNameTop, kLabelWidth, kNameHeight}), 17, QString(),
                                                  Qt::black, m_bgView);
    m_nameLabel->setWordWrap(false);
    m_phoneLabel = MyControl::createLabelWithFrame(pixelRect({kLeft + kLabelWidth, kNameTop, kLabelWidth, kNameHeight}),
                                                   Palette::bodyFontSize, QString(), Qt::black, m_bgView);
    m_phoneLabel->setWordWrap(false);
    // The frame is set in layoutSubviews, where the height depends on the line count.
    m_addressLabel = MyControl::createLabelWithFrame(QRect(), kAddressFontSize, QString(), Qt::black, m_bgView);
    // Broken into its lines here, so that a third line is cut with "…" rather than clipped.
    m_addressLabel->setWordWrap(false);
    m_idLabel = MyControl::createLabelWithFrame(QRect(), kAddressFontSize, QString(), Qt::black, m_bgView);
    m_idLabel->setWordWrap(false);
    m_defaultImage = new ImageView(m_bgView);
    m_defaultImage->hide();

    m_line2 = new QWidget(content);
    Background::fill(m_line2, Palette::separator);
}

void AddressCell::setModel(const AddressModel &model)
{
    m_model = model;
    layoutSubviews();
}

void AddressCell::setCellType(int type)
{
    m_cellType = type;
    layoutSubviews();
}

QString AddressCell::addressText(const AddressModel &model)
{
    return model.fullname() + model.detail();
}

// The width limit W − 65 is the address label's width, so the height and the label use the same
// test.
bool AddressCell::needsTwoLines(const AddressModel &model)
{
    const qreal width = QFontMetricsF(Palette::systemFont(kAddressFontSize)).horizontalAdvance(addressText(model));
    return width > screenWidth() - 65;
}

qreal AddressCell::heightForModel(const AddressModel &model)
{
    // 5.5 + 74 + 0.5 = 80 for one line and 5.5 + 89 + 0.5 = 95 for two.
    return kCardTop + (needsTwoLines(model) ? kTwoLineCardHeight : kCardHeight) + 0.5;
}

void AddressCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const qreal W = screenWidth();
    const bool twoLines = needsTwoLines(m_model);

    const qreal cardHeight = twoLines ? kTwoLineCardHeight : kCardHeight;
    m_bgView->setGeometry(pixelRect({0, kCardTop, W, cardHeight}));
    // Positions inside the card are the row's minus the card's top.
    const qreal addressTop = kNameTop + kNameHeight + 6 - kCardTop;
    const qreal addressHeight = twoLines ? 30 : 15;
    m_nameLabel->move(qRound(kLeft), qRound(kNameTop - kCardTop));
    m_phoneLabel->move(qRound(kLeft + kLabelWidth), qRound(kNameTop - kCardTop));
    m_addressLabel->setGeometry(pixelRect({kLeft, addressTop, W - 65, addressHeight}));
    m_idLabel->setGeometry(pixelRect({kLeft, addressTop + addressHeight, W - 65, 15}));
    // The image sits at row y 39 or 32, moved into the card by subtracting its top.
    m_defaultImage->setGeometry(
        pixelRect({W - kLeft - kImageSide, (twoLines ? 39 : 32) - kCardTop, kImageSide, kImageSide}));
    // The separator sits just below the card, at 79.5 or 94.5.
    m_line2->setGeometry(pixelRect({0, kCardTop + cardHeight, W, 1}));

    // Texts longer than their frames end in "…" inside them: a long name stops before the phone.
    FittedText::elide(m_nameLabel, m_model.name());
    FittedText::elide(m_phoneLabel, m_model.tel());
    FittedText::elide(m_idLabel, QStringLiteral("身份证号：%1").arg(AddressModel::maskIdcard(m_model.idcard())));
    m_addressLabel->setText(CutLines::text(addressText(m_model), m_addressLabel->font(),
                                           m_addressLabel->contentsRect().width(), twoLines ? 2 : 1));

    QColor card = Qt::white;
    QString image;
    // ChooseType colours by the model's selection, DisplayType by fixed colours, and any other
    // type by whether the address is the default.
    switch (m_cellType) {
    case ChooseType: {
        const bool chosen = m_model.isSelected().value_or(false);
        card = chosen ? kChosenCard : QColor(Qt::white);
        setTextColours(chosen ? QColor(Qt::black) : Palette::secondaryText, chosen ? QColor(Qt::black) : Palette::secondaryText);
        image = chosen ? QStringLiteral("address_selected") : QStringLiteral("address_selected_no");
        break;
    }
    case DisplayType:
        setTextColours(Qt::black, Palette::secondaryText);
        break;
    default:
        if (m_model.isDefault()) {
            card = Palette::separator;
            setTextColours(Qt::black, Qt::black);
            image = QStringLiteral("address_default");
        } else {
            setTextColours(Palette::secondaryText, Palette::secondaryText);
        }
        break;
    }
    Background::fill(m_bgView, card);
    // The image is hidden when the type names none, as DisplayType and a non-default address do.
    m_defaultImage->setVisible(!image.isEmpty());
    if (!image.isEmpty())
        m_defaultImage->setImageNamed(image);
}

void AddressCell::setTextColours(const QColor &nameAndPhone, const QColor &rest)
{
    const auto paint = [](QLabel *label, const QColor &colour) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
    };
    paint(m_nameLabel, nameAndPhone);
    paint(m_phoneLabel, nameAndPhone);
    paint(m_addressLabel, rest);
    paint(m_idLabel, rest);
}
