/*
 * Builds and lays out one flash-sale goods row. The constructor places every child at fixed
 * coordinates derived from the screen width; the setters only store values, and layoutSubviews
 * pushes them into the widgets: the picture address, the tag width and the name's indent, the
 * sales bar grown to salesShare of the track, the fitted price texts, and the button by status.
 * click hands the stored item to the callback only when isBuyable holds. Pill and TagLabel only
 * paint a rounded bar and a framed tag.
 */
#include "home/CarzyRushCell.h"

#include "core/FittedText.h"
#include "core/MyControl.h"
#include "core/NetWorking.h"
#include "core/Palette.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SaneGeometry.h"
#include "platform/ui/Screen.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

const QString kPlaceholder = QStringLiteral("empty140-140");
const QColor kTrack(238, 238, 238);
constexpr int kNameFontSize = 14;
constexpr int kLineSpacing = 3;
constexpr int kBarAnimationMs = 1000;

// A bar with fully rounded ends in one colour.
class Pill : public QWidget
{
public:
    Pill(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // Half the height gives semicircular ends; the 5-pixel bars get a radius of 2.5.
        const qreal radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    QColor m_color;
};

// The session tag: text and a thin frame in the accent colour.
class TagLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Palette::accent, 0.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width so the 0.5 stroke lies wholly inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 3, 3);
    }
};

} // namespace

CarzyRushCell::CarzyRushCell(QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier(), parent)
{
    const qreal W = Screen::width();
    // Sized to the screen width and 100 high before any child is placed, since their geometry
    // assumes that width.
    resize(qRound(W), qRound(rowHeight));
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();

    m_imgView = new ImageView(content);
    m_imgView->setGeometry(12, 15, 70, 70);
    m_imgView->setImageNamed(kPlaceholder);

    m_titleLabel = new QLabel(content);
    // From x 92 to 12 short of the right edge: 92 + (W - 104) = W - 12.
    m_titleLabel->setGeometry(pixelRect(QRectF(92, 15, W - 104, 40)));
    m_titleLabel->setFont(Palette::systemFont(kNameFontSize));
    m_titleLabel->setTextFormat(Qt::RichText);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_labelLabel = new TagLabel(content);
    // Zero wide until layoutTag measures the tag's text.
    m_labelLabel->setGeometry(92, 15, 0, 20);
    m_labelLabel->setFont(Palette::boldSystemFont(kNameFontSize));
    m_labelLabel->setTextFormat(Qt::PlainText);
    m_labelLabel->setAlignment(Qt::AlignCenter);
    QPalette tagPalette = m_labelLabel->palette();
    tagPalette.setColor(QPalette::WindowText, Palette::accent);
    m_labelLabel->setPalette(tagPalette);

    m_gross = new Pill(kTrack, content);
    // Ends at W - 97, leaving 10 pixels before the button at W - 87.
    m_gross->setGeometry(pixelRect(QRectF(92, 60, saneLength(W - 189), 5)));
    m_sales = new Pill(Palette::accent, content);
    // Starts empty; layoutSubviews grows it.
    m_sales->setGeometry(92, 60, 0, 5);

    m_priceLabel = MyControl::createLabelWithFrame(QRect(92, 73, 60, 20), 16, QString(), Palette::accent, content);
    m_priceLabel->setWordWrap(false);
    m_marketpriceLabel = MyControl::createLabelWithFrame(QRect(152, 73, 60, 20), kNameFontSize, QString(),
                                                         Palette::hintText, content);
    m_marketpriceLabel->setWordWrap(false);
    QFont struck = m_marketpriceLabel->font();
    struck.setStrikeOut(true);
    m_marketpriceLabel->setFont(struck);

    m_button = new QPushButton(content);
    // Ends at W - 12, in line with the name's right edge.
    m_button->setGeometry(pixelRect(QRectF(W - 87, 60, 75, 27.5)));
    m_button->setFlat(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QPushButton::clicked, this, &CarzyRushCell::click);
    m_button->hide();

    m_salesAnimation.setDuration(kBarAnimationMs);
    // Widths are whole pixels, so each animated value is rounded.
    connect(&m_salesAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_sales->resize(qRound(value.toReal()), m_sales->height());
    });
}

qreal CarzyRushCell::salesShare(double sellprogress, const QString &status)
{
    // NaN and infinity count as 0. For 50 in a running session the share is 60 / 110, about 0.545;
    // in a session to come it is 0.5; 0 outside "new" still gives a stub of 10 / 110.
    const double p = std::isfinite(sellprogress) ? qBound(0.0, sellprogress, 100.0) : 0.0;
    if (status == QLatin1String("new"))
        return p / 100;
    return (p + 10) / 110;
}

bool CarzyRushCell::isBuyable() const
{
    // Status must be exactly "now" and the progress below 100.
    return m_model && m_status == QLatin1String("now") && !m_model->isSoldOut();
}

void CarzyRushCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // A row without a model lays out this default item through the same path.
    const CarzyRushDetailModel none;
    const CarzyRushDetailModel &item = m_model ? *m_model : none;

    // An empty path would ask the image host for its root; the placeholder stays instead.
    if (item.pic().trimmed().isEmpty())
        m_imgView->setImageNamed(kPlaceholder);
    else
        m_imgView->setImageWithURL(NetWorking::defaultNetWorking().imageAddress(item.pic(), QStringLiteral("1")),
                                   kPlaceholder);

    layoutTag();

    // Stopped first so a running animation cannot overwrite the new width.
    m_salesAnimation.stop();
    // With a 375 screen the track is 286 wide, so 50 percent in a running session targets about
    // 156.
    m_salesTarget = salesShare(item.sellprogress(), m_status) * m_gross->width();
    m_sales->resize(0, m_sales->height());
    if (Animations::enabled()) {
        m_salesAnimation.setStartValue(0.0);
        m_salesAnimation.setEndValue(m_salesTarget);
        m_salesAnimation.start();
    } else {
        m_sales->resize(qRound(m_salesTarget), m_sales->height());
    }

    m_priceLabel->setText(item.priceText());
    FittedText::shrink(m_priceLabel, 16);
    m_marketpriceLabel->setText(item.marketpriceText());
    FittedText::shrink(m_marketpriceLabel, kNameFontSize);

    layoutButton();
}

void CarzyRushCell::layoutTag()
{
    m_titleIndent = 0;
    if (!m_labelName.isEmpty()) {
        const QFontMetricsF metrics(m_labelLabel->font());
        // Measured in a very wide box so the text is never wrapped; the 6 pixels pad it inside the
        // frame.
        const qreal tagWidth = metrics.boundingRect(QRectF(0, 0, 1e6, 20), Qt::AlignLeft, m_labelName).width() + 6;
        // A tag as wide as the row is cut at the row's width rather than pushing the name out.
        const qreal room = m_titleLabel->width();
        const qreal width = qMin(tagWidth, room);
        m_labelLabel->setText(m_labelName);
        m_labelLabel->setGeometry(92, 15, qRound(width), 20);
        m_labelLabel->show();
        // A 2-pixel gap after the tag; text-indent moves only the first line, so later lines of
        // the name start under the tag.
        m_titleIndent = width + 2;
    } else {
        m_labelLabel->clear();
        m_labelLabel->setGeometry(92, 15, 0, 20);
        m_labelLabel->hide();
    }
    const QString name = m_model ? m_model->name() : QString();
    // The name is escaped because the label renders rich text; line-height is 14 + 3 = 17 pixels.
    m_titleLabel->setText(
        QStringLiteral("<p style=\"margin:0; text-indent:%1px; line-height:%2px; color:%3\">%4</p>")
            .arg(qRound(m_titleIndent))
            .arg(kNameFontSize + kLineSpacing)
            .arg(Palette::styleSheetColor(Palette::secondaryText), name.toHtmlEscaped()));
}

void CarzyRushCell::layoutButton()
{
    // Status strings must match exactly, case included.
    if (m_status == QLatin1String("old")) {
        setButton(QStringLiteral("已结束"), greyBackground, greyTitle);
    } else if (m_status == QLatin1String("new")) {
        setButton(QStringLiteral("还未开始"), greyBackground, greyTitle);
    } else if (m_status == QLatin1String("now")) {
        if (m_model && m_model->isSoldOut())
            setButton(QStringLiteral("已售罄"), greyBackground, greyTitle);
        else
            setButton(QStringLiteral("立即购买"), Palette::accent, Qt::white);
    } else {
        // A state this application does not know offers nothing to tap.
        m_button->hide();
        // Cleared so the colour getters report nothing for an unknown state.
        m_buttonBackground = QColor();
        m_buttonTitleColor = QColor();
    }
}

void CarzyRushCell::setButton(const QString &title, const QColor &background, const QColor &titleColor)
{
    // Kept for the getters; the style sheet below is what the button actually shows.
    m_buttonBackground = background;
    m_buttonTitleColor = titleColor;
    m_button->setText(title);
    m_button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; "
                                           "border-radius: 2px; font-size: 12px; }")
                                .arg(Palette::styleSheetColor(background), Palette::styleSheetColor(titleColor)));
    m_button->show();
}

void CarzyRushCell::click()
{
    // Ended, coming and sold-out items show a grey button that stays tappable, so the check is
    // repeated here at tap time.
    if (isBuyable() && m_clickButton)
        m_clickButton(*m_model);
}
