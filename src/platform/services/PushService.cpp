#include "platform/services/PushService.h"

#include <QTextBoundaryFinder>

namespace {
// How far back from the cut a break between words is still worth taking: further, and the
// alert would lose more than a word's worth of its text.
constexpr int kNearBreak = 20;
const QChar kEllipsis(0x2026);

// The last boundary of `type` at or before `position` (0 when there is none).
int boundaryAtOrBefore(const QString &text, QTextBoundaryFinder::BoundaryType type, int position)
{
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    const int previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : previous;
}
} // namespace

QString PushService::shownAlert(const QString &alert)
{
    const QString text = alert.trimmed();
    if (text.size() <= maxShownAlertLength)
        return text;
    const int room = maxShownAlertLength - 1; // the "…" takes the last place
    int cut = boundaryAtOrBefore(text, QTextBoundaryFinder::Grapheme, room);
    if (cut == 0) {
        // One character as long as the whole room (a letter under hundreds of marks): cut it
        // between code points rather than show nothing.
        cut = room;
        if (text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
            --cut;
    }
    const int lineBreak = boundaryAtOrBefore(text, QTextBoundaryFinder::Line, cut);
    if (lineBreak > 0 && cut - lineBreak <= kNearBreak)
        cut = lineBreak;
    // A break after a space leaves the space: the "…" follows the word.
    QString shown = text.left(cut);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown + kEllipsis;
}
