/*
 * Builds and fills one "为您推荐" goods cell. The constructor places the picture, name, price, flag
 * and a grey band at fixed fractions of the screen width, and setModel keeps the goods and lays
 * out again. layoutSubviews then draws that goods, or clears everything and shows a placeholder
 * picture when there is none. priceText builds the price label's rich text on its own.
 */
#include "home/RecommendYouCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/StringExtension.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QLabel>

RecommendYouCell::RecommendYouCell(const QString &reuseIdentifier, QWidget *parent)
    : RecommendBaseCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    // Every size scales from a 320-wide layout. With W = 320 the picture is 320×155, the name sits
    // at y 155 (25 high) and the price at y 180 (20 high). The line is at 210 and the band runs
    // from 210.5 to 215, matching cellHeight(320) = 215.
    const qreal W = Screen::width();
    m_imageView = new ImageView(contentView());
    m_imageView->setGeometry(pixelRect(QRectF(0, 0, W, W * 155 / 320)));
    m_imageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);

    const QRectF name(10, W * 155 / 320, W - 20, W * 25 / 320);
    m_nameLabel = MyControl::createLabelWithFrame(pixelRect(name), W * 12 / 320, QString(), Qt::black, contentView());
    const QRectF price(10, name.bottom(), 200, W * 20 / 320);
    m_priceLabel = MyControl::createLabelWithFrame(pixelRect(price), 10, QString(), Qt::black, contentView());
    // Our own markup (prices), never the server's text.
    m_priceLabel->setTextFormat(Qt::RichText);

    m_countryImageView = new ImageView(contentView());
    // The flag's top is the price row's top, so it sits 40 wide at the right edge of that row.
    m_countryImageView->setGeometry(pixelRect(QRectF(W - 10 - 40, price.bottom() - W * 20 / 320, 40, W * 20 / 320)));
    m_countryImageView->setContentMode(ImageView::ContentMode::ScaleAspectFit);

    auto *band = new QWidget(contentView());
    band->setGeometry(pixelRect(QRectF(0, W * 210 / 320 + 0.5, W, 4.5)));
    Background::fill(band, Palette::background);
    setLines({QRectF(0, W * 210 / 320, W, 0.5)});
}

void RecommendYouCell::setModel(const std::shared_ptr<const NewGoodsDetailModel> &model)
{
    // Only the pointer is compared, so a different object with equal content still redraws.
    if (model == m_model)
        return;
    m_model = model;
    layoutSubviews();
}

QString RecommendYouCell::priceText(const NewGoodsDetailModel &model)
{
    // A missing amount shows as 0.00 and one that cannot be read as "--", never as blank; "--" is
    // no amount, so it carries no yuan sign.
    const QString unreadable = Money::unreadableText();
    // The "--" test compares the display text with Money::unreadableText(), so it follows whatever
    // that text is.
    const QString price = model.priceDisplay(2);
    QString text = QStringLiteral("<span style=\"color:%1;font-size:12px\">%2</span>"
                                  "<span style=\"color:%1;font-size:18px\">%3&nbsp;&nbsp;</span>")
                       .arg(Palette::styleSheetColor(Palette::accent), price == unreadable ? QString() : QStringLiteral("￥"),
                            price);
    const QString marketprice = model.marketpriceDisplay(2);
    // Only a flag of exactly 1 adds the struck market price; any other value shows the price
    // alone.
    if (model.isdiscount() == 1)
        text += QStringLiteral("<span style=\"color:%1;font-size:12px;text-decoration:line-through\">%2%3</span>")
                    .arg(Palette::styleSheetColor(Palette::secondaryText),
                         marketprice == unreadable ? QString() : QStringLiteral("￥"), marketprice);
    return text;
}

void RecommendYouCell::layoutSubviews()
{
    RecommendBaseCell::layoutSubviews();
    if (!m_model) {
        m_imageView->setImageNamed(QStringLiteral("empty640-310"));
        m_nameLabel->clear();
        m_priceLabel->clear();
        m_countryImageView->setImage(QImage());
        return;
    }
    // An empty pushpic, as returned by StringExtension::stringUtils, falls back to the plain pic.
    const QString pushpic = StringExtension::stringUtils(m_model->pushpic());
    showPicture(m_imageView, pushpic.isEmpty() ? m_model->pic() : pushpic, QStringLiteral("empty640-310"));
    m_nameLabel->setText(m_model->name());
    m_priceLabel->setText(priceText(*m_model));
    // The flag has no placeholder, so a goods without a placepic shows nothing there.
    showPicture(m_countryImageView, m_model->placepic(), QString());
}
