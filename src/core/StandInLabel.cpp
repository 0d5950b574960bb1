/*
 * Fills a view with a centred, word-wrapped label in the hint colour, placed in a new vertical
 * layout; a null view is ignored.
 */
#include "core/StandInLabel.h"

#include "core/Palette.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void StandInLabel::install(QWidget *view, const QString &text)
{
    if (!view)
        return;
    auto *label = new QLabel(text, view);
    label->setObjectName(QStringLiteral("standInLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Palette::hintText);
    label->setPalette(pal);
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(label);
}
