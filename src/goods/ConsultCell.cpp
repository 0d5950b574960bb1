/*
 * Lays out one consultation row from top to bottom: a top hairline; the "咨询内容:" caption with the
 * question's time on its right; the question text; a dashed divider; the reply caption with its
 * time; the reply text; a bottom hairline; and a band in the background colour. layoutSubviews
 * recomputes every position from the model's text heights, so each part starts where the part
 * above it ends. Question and reply are drawn by TextBlock, a widget that paints a QTextDocument
 * prepared by ConsultModel::prepareDocument.
 */
#include "goods/ConsultCell.h"

#include "core/MyControl.h"
#include "core/Palette.h"
#include "platform/ui/Background.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

namespace {
constexpr qreal kTimeWidth = 180;
constexpr qreal kCaptionWidth = 110;
constexpr qreal kCaptionHeight = 20;
constexpr qreal kQuestionTop = 30;
constexpr qreal kDashHeight = 1.5;
constexpr qreal kCaptionGap = 9.5;
constexpr qreal kHairline = 0.5;
constexpr qreal kBandHeight = 9.5;

// Half points land on whole ones the same way on both edges, so stacked parts never overlap or
// leave a gap, and a hairline stays at least one pixel.
QRect edges(qreal x, qreal top, qreal width, qreal bottom)
{
    // For example, a top of 10.5 and a bottom of 30.5 give y 11 and height 20. A hairline from 0
    // to 0.5 gives height 1, and equal top and bottom still give one pixel.
    const int y = qRound(top);
    return QRect(qRound(x), y, qRound(width), std::max(1, qRound(bottom) - y));
}

QWidget *colouredBlock(QWidget *parent, const QColor &colour)
{
    auto *block = new QWidget(parent);
    Background::fill(block, colour);
    block->show();
    return block;
}
} // namespace

// ---------------------------------------------------------------- text block

ConsultCell::TextBlock::TextBlock(QWidget *parent) : QWidget(parent)
{
    relayout();
}

void ConsultCell::TextBlock::setText(const QString &text)
{
    // Unchanged text skips the relayout and repaint; without this check, every layoutSubviews pass
    // would trigger them.
    if (text == m_text)
        return;
    m_text = text;
    relayout();
    update();
}

qreal ConsultCell::TextBlock::neededHeight() const
{
    // The height is rounded up so a whole-pixel geometry does not clip the last line. Empty text
    // needs no height, whatever the empty document measures.
    return m_text.isEmpty() ? 0 : std::ceil(m_document.size().height());
}

void ConsultCell::TextBlock::relayout()
{
    ConsultModel::prepareDocument(m_document, m_text, width());
}

void ConsultCell::TextBlock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The document rewraps at the new width; a width of 0 is raised to 1 so the wrapping width
    // stays positive.
    m_document.setTextWidth(std::max(1, width()));
}

void ConsultCell::TextBlock::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The text colour is forced to black, whatever the widget's palette says.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(rect());
    m_document.documentLayout()->draw(&painter, context);
}

// ---------------------------------------------------------------- cell

ConsultCell::ConsultCell(QWidget *parent)
    : TableViewCell(Style::Default, QString::fromLatin1(reuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    initView();
}

void ConsultCell::initView()
{
    QWidget *content = contentView();
    const qreal w = Screen::width();
    const qreal textWidth = ConsultModel::textWidthFor(Screen::width());
    // Both time labels end at the right margin: x is the screen width minus the side margin minus
    // 180.
    const qreal timeX = w - ConsultModel::sideMargin - kTimeWidth;

    m_topLine = colouredBlock(content, Palette::separator);
    m_topLine->setGeometry(edges(0, 0, w, kHairline));

    m_captionLabel = MyControl::createLabelWithFrame(edges(ConsultModel::sideMargin, 10, kCaptionWidth, 10 + kCaptionHeight),
                                                     Palette::bodyFontSize, QStringLiteral("咨询内容:"), Qt::black,
                                                     content);
    m_createdLabel = MyControl::createLabelWithFrame(edges(timeX, 10, kTimeWidth, 10 + kCaptionHeight),
                                                     Palette::smallFontSize, QString(), Palette::hintText, content);
    m_createdLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_contentLabel = new TextBlock(content);
    // The block starts one pixel high, because equal top and bottom give that; layoutSubviews
    // gives it its real height from the model.
    m_contentLabel->setGeometry(edges(ConsultModel::sideMargin, kQuestionTop, textWidth, kQuestionTop));
    m_contentLabel->show();

    m_dashedLine = new ImageView(content);
    m_dashedLine->setImageNamed(QStringLiteral("xuxian"));
    m_dashedLine->show();

    // Empty frames here; layoutSubviews places these labels below the question.
    m_replyCaptionLabel = MyControl::createLabelWithFrame(QRect(), Palette::bodyFontSize, QStringLiteral("悦选坊回复:"),
                                                          Palette::accent, content);
    m_modifyLabel = MyControl::createLabelWithFrame(QRect(), Palette::smallFontSize, QString(), Palette::accent,
                                                    content);
    m_modifyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_replyLabel = new TextBlock(content);
    m_replyLabel->show();

    m_bottomLine = colouredBlock(content, Palette::separator);
    m_gapBand = colouredBlock(content, Palette::background);
    // m_gapBand is created last because layoutSubviews treats it as the sign that every part
    // exists. This first pass places the parts for an empty model.
    layoutSubviews();
}

void ConsultCell::setModel(const ConsultModel &model)
{
    m_model = model;
    layoutSubviews();
}

void ConsultCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Lays the row out again with a default-constructed model before it is filled again.
    setModel(ConsultModel());
}

void ConsultCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_gapBand)
        return; // the base class lays out before initView has run
    const qreal w = Screen::width();
    const qreal x = ConsultModel::sideMargin;
    const qreal textWidth = ConsultModel::textWidthFor(Screen::width());
    const qreal timeX = w - x - kTimeWidth;

    m_createdLabel->setText(m_model.createdText());

    m_contentLabel->setText(m_model.content());
    // Each part's top is the bottom of the part above it. With a contentHeight of 40, the dash
    // spans 70 to 71.5, the reply caption 81 to 101, and the reply starts at 101.
    const qreal questionBottom = kQuestionTop + m_model.contentHeight();
    m_contentLabel->setGeometry(edges(x, kQuestionTop, textWidth, questionBottom));

    m_dashedLine->setGeometry(edges(x, questionBottom, textWidth, questionBottom + kDashHeight));
    const qreal captionTop = questionBottom + kDashHeight + kCaptionGap;
    m_replyCaptionLabel->setGeometry(edges(x, captionTop, kCaptionWidth, captionTop + kCaptionHeight));
    m_modifyLabel->setGeometry(edges(timeX, captionTop, kTimeWidth, captionTop + kCaptionHeight));
    m_modifyLabel->setText(m_model.modifyText());

    const qreal answerTop = captionTop + kCaptionHeight;
    const qreal answerBottom = answerTop + m_model.replyHeight();
    m_replyLabel->setText(m_model.reply());
    m_replyLabel->setGeometry(edges(x, answerTop, textWidth, answerBottom));

    // The hairline and then the band follow the reply. With a replyHeight of 30 in the example
    // above, the line spans 131 to 131.5 and the band 131.5 to 141.
    m_bottomLine->setGeometry(edges(0, answerBottom, w, answerBottom + kHairline));
    m_gapBand->setGeometry(edges(0, answerBottom + kHairline, w, answerBottom + kHairline + kBandHeight));
}
