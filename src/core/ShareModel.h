#pragma once

#include <QString>
#include <QUrl>

// What the share sheet shares: a title, a body text, a picture on the static image host and the
// link that is shared and copied.
struct ShareModel
{
    QString title;
    QString text;
    QUrl image;
    QString url;
};
