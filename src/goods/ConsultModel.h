#pragma once

#include "core/Palette.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>

class QTextDocument;

// One consultation of a goods item (an entry of "/counse/index"'s "msg"."list"): a member's
// question and, once the shop has answered, its answer. Read leniently: a null, missing or
// "<null>" text is empty, a number sent where text belongs is its decimal text. The two heights
// are the client's own, filled by measureHeights() for the width the row is drawn at.
class ConsultModel
{
public:
    // Anything but an object gives an empty consultation.
    static ConsultModel fromJson(const QJsonValue &entry);
    // The entries of a list reply's "msg" ("list", objects only, in server order), measured for
    // screenWidth. Anything that is not such a list gives no entries.
    static QList<ConsultModel> listFromJson(const QJsonValue &msg, int screenWidth);

    QString ID() const { return m_ID; }
    void setID(const QString &ID) { m_ID = ID; }
    QString userid() const { return m_userid; }
    QString content() const { return m_content; } // the question
    void setContent(const QString &content) { m_content = content; }
    QString reply() const { return m_reply; } // the shop's answer; empty while unanswered
    void setReply(const QString &reply) { m_reply = reply; }
    QString modify() const { return m_modify; } // Unix seconds as text: time of the answer
    void setModify(const QString &modify) { m_modify = modify; }
    QString created() const { return m_created; } // Unix seconds as text: time of the question
    void setCreated(const QString &created) { m_created = created; }

    qreal contentHeight() const { return m_contentHeight; }
    qreal replyHeight() const { return m_replyHeight; }

    // Whether the shop has answered: an answer of blanks only is no answer.
    bool isAnswered() const { return !m_reply.trimmed().isEmpty(); }

    // "yyyy-MM-dd HH:mm" in the local time zone; empty when the time is missing or not a number.
    QString createdText() const { return timeText(m_created); }
    // The answer's time; empty while unanswered, since the server stamps "modify" at asking too.
    QString modifyText() const { return isAnswered() ? timeText(m_modify) : QString(); }
    static QString timeText(const QString &unixSeconds);

    // Sets both heights for a row as wide as screenWidth.
    void measureHeights(int screenWidth);
    // The row: both text blocks and the fixed parts around them.
    qreal rowHeight() const { return m_contentHeight + m_replyHeight + fixedRowHeight; }

    // Height of text laid out as the row draws it, for a block textWidth wide; 0 for empty text.
    static qreal textHeight(const QString &text, qreal textWidth);
    // Sets up document to lay text out exactly as it is measured; the row draws with it.
    static void prepareDocument(QTextDocument &document, const QString &text, qreal textWidth);
    static qreal textWidthFor(int screenWidth) { return screenWidth - 2 * sideMargin; }

    static constexpr qreal sideMargin = 17.5;
    static constexpr int fontSize = Palette::smallFontSize;
    // One indent for measuring and drawing, so the last line is never pushed out of its block.
    static constexpr qreal firstLineIndent = 30;
    static constexpr qreal blockPadding = 10;
    // 30 above the question, 1.5 + 9.5 + 20 between the blocks, 0.5 + 9.5 below the answer.
    static constexpr qreal fixedRowHeight = 71;

private:
    QString m_ID;
    QString m_userid;
    QString m_content;
    QString m_reply;
    QString m_modify;
    QString m_created;
    qreal m_contentHeight = 0;
    qreal m_replyHeight = 0;
};

Q_DECLARE_METATYPE(ConsultModel)

// One page of "/counse/index": its consultations, measured, with the page's number and the count
// of pages, both read as whole numbers (0 when missing or not a number).
struct ConsultPage
{
    static ConsultPage fromJson(const QJsonValue &msg, int screenWidth);

    QList<ConsultModel> list;
    int page = 0;
    int pages = 0;

    // No page follows: this one is the last, or the count says there is none after it.
    bool isLast() const { return page >= pages; }
};
