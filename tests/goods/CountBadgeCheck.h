#pragma once

// What the goods page's cart badge must show of a count: the text whole or, where even the
// smallest font cannot hold it, its start ending in "…"; either way inside the 15-point circle.

#include "support/TextFit.h"

#include <QLabel>
#include <QString>

namespace TestSupport {

// Empty when `badge` shows `count` so (`whole`: the text itself; else a cut start of it).
inline QString countBadgeFault(const QLabel *badge, const QString &count, bool whole)
{
    if (!badge)
        return QStringLiteral("no badge");
    if (count.isEmpty())
        return badge->isVisible() ? QStringLiteral("shown for no count: ") + badge->text() : QString();
    if (!badge->isVisible())
        return QStringLiteral("hidden");
    const QString shown = badge->text();
    if (whole && shown != count)
        return QStringLiteral("shows ") + shown;
    if (!whole && (!shown.endsWith(QChar(0x2026)) || shown.size() < 2 || !count.startsWith(shown.chopped(1))))
        return QStringLiteral("not a cut start: ") + shown;
    if (badge->size() != QSize(15, 15))
        return QStringLiteral("the badge changed its size");
    return textCut(badge);
}

} // namespace TestSupport
