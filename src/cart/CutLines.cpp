#include "cart/CutLines.h"

#include "core/FittedText.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

QString CutLines::text(const QString &text, const QFont &font, int width, int lines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && shown.size() < lines; line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            shown << QFontMetrics(font).elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown.join(QLatin1Char('\n'));
}

int CutLines::fitting(const QFont &font, int height)
{
    const QFontMetricsF metrics(font);
    if (metrics.lineSpacing() <= 0)
        return 1;
    // The first line takes the font's height, each further one its line spacing.
    return qMax(1, 1 + int(std::floor((height - metrics.height()) / metrics.lineSpacing())));
}

void CutLines::show(QLabel *label, const QString &text, int pixelSize, int smallest)
{
    if (!label)
        return;
    const QSize box = label->contentsRect().size();
    QFont font = label->font();
    font.setPixelSize(FittedText::pixelSize(font, pixelSize, text, box, true, smallest));
    label->setFont(font);
    // Broken into its lines here, so that the last line that fits is cut with "…" rather than
    // clipped below the frame.
    label->setWordWrap(false);
    label->setText(CutLines::text(text, font, box.width(), fitting(font, box.height())));
}
