/*
 * Reads consultations leniently from JSON, turns their Unix-second timestamps into local date
 * text, and measures the question and answer heights. ConsultPage::fromJson hands the reply to
 * listFromJson, which builds each entry with fromJson and measures it at once. measureHeights goes
 * through textHeight, which lays the text out in a QTextDocument set up by prepareDocument; the
 * row draws with that same setup, so the measured and drawn heights agree.
 */
#include "goods/ConsultModel.h"

#include "core/Palette.h"
#include "core/StringExtension.h"
#include "platform/foundation/Json.h"

#include <QDateTime>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace {
QString text(const QJsonObject &object, const char *key)
{
    // All six fields pass through this one helper, so they share a single lenient conversion.
    return StringExtension::stringUtils(object.value(QLatin1String(key)));
}
} // namespace

ConsultModel ConsultModel::fromJson(const QJsonValue &entry)
{
    const QJsonObject object = Json::object(entry);
    ConsultModel model;
    model.m_ID = text(object, "id");
    model.m_userid = text(object, "userid");
    model.m_content = text(object, "content");
    model.m_reply = text(object, "reply");
    model.m_modify = text(object, "modify");
    model.m_created = text(object, "created");
    return model;
}

QList<ConsultModel> ConsultModel::listFromJson(const QJsonValue &msg, int screenWidth)
{
    // Each model is measured inside the mapping, so every entry returned already carries heights
    // for screenWidth.
    return Json::models<ConsultModel>(Json::object(msg).value(QStringLiteral("list")),
                                      [screenWidth](const QJsonObject &entry) {
                                          ConsultModel model = fromJson(entry);
                                          model.measureHeights(screenWidth);
                                          return model;
                                      });
}

QString ConsultModel::timeText(const QString &unixSeconds)
{
    const QString trimmed = unixSeconds.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    // Fractional seconds are accepted and floored toward the earlier second: "1.9" gives 1 and
    // "-0.5" gives -1.
    const double seconds = trimmed.toDouble(&ok);
    // Beyond year 9999 QDateTime has no text of this form.
    if (!ok || !std::isfinite(seconds) || std::fabs(seconds) > 253402300799.0)
        return {};
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::LocalTime);
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

void ConsultModel::measureHeights(int screenWidth)
{
    // A 375-wide screen gives a 375 - 35 = 340-wide text block.
    const qreal width = textWidthFor(screenWidth);
    // The 10 of padding is added even to empty text, so an unanswered row still keeps a 10-high
    // answer block.
    m_contentHeight = textHeight(m_content, width) + blockPadding;
    m_replyHeight = textHeight(m_reply, width) + blockPadding;
}

void ConsultModel::prepareDocument(QTextDocument &document, const QString &text, qreal textWidth)
{
    document.setDefaultFont(Palette::systemFont(fontSize));
    // With no margin, the document's height is the text alone.
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    // Long runs with no spaces still break inside the block instead of running past its width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // The merge applies to every paragraph of the selected document, so each paragraph's first
    // line is indented by 30.
    format.setTextIndent(firstLineIndent);
    cursor.mergeBlockFormat(format);
    // Clamped to at least 1: a width of 0 or less would otherwise reach setTextWidth, where a
    // negative width stops QTextDocument from wrapping.
    document.setTextWidth(std::max<qreal>(1, textWidth));
}

qreal ConsultModel::textHeight(const QString &text, qreal textWidth)
{
    if (text.isEmpty())
        return 0;
    QTextDocument document;
    prepareDocument(document, text, textWidth);
    // Rounded up to whole pixels: a height of 33.2 gives 34.
    return std::ceil(document.size().height());
}

ConsultPage ConsultPage::fromJson(const QJsonValue &msg, int screenWidth)
{
    ConsultPage page;
    // page and pages are read from the same "msg" object that holds the list.
    page.list = ConsultModel::listFromJson(msg, screenWidth);
    const QJsonObject object = Json::object(msg);
    page.page = Json::integer(object, QStringLiteral("page"));
    page.pages = Json::integer(object, QStringLiteral("pages"));
    return page;
}
