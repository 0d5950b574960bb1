/*
 * Holds the search screen's state and fills it from the history store and two requests. words
 * turns a JSON list into its non-empty string or number entries. readHotWords and readSuggestions
 * check the reply through ScreenLoad::read and give no value for a refused or ill-shaped reply, so
 * the caller keeps its old data. Hot words are asked for once and then cached; suggestions put the
 * model into suggestion mode only when an accepted reply arrives for the text asked last.
 */
#include "catalogue/SearchCollectionViewModel.h"

#include "core/NetWorking.h"
#include "core/ScreenLoad.h"
#include "platform/foundation/Json.h"

#include <QJsonArray>

namespace {
QStringList words(const QJsonValue &list)
{
    QStringList result;
    const QJsonArray entries = list.toArray();
    for (const QJsonValue &entry : entries) {
        // Entries of any other JSON kind (objects, lists, booleans, null) are skipped.
        if (!entry.isString() && !entry.isDouble())
            continue;
        const QString word = Json::string(entry);
        if (!word.isEmpty())
            result.append(word);
    }
    return result;
}
} // namespace

SearchCollectionViewModel::SearchCollectionViewModel(QObject *parent)
    : BaseDataController(parent), m_searchHistoryDAO(std::make_unique<SearchHistoryDAO>())
{
}

SearchCollectionViewModel::~SearchCollectionViewModel() = default;

std::optional<QStringList> SearchCollectionViewModel::readHotWords(const QJsonValue &reply)
{
    const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Any);
    // A null payload is an empty list; any other kind of payload is a failed reply.
    if (reading.kind != ScreenLoad::Reading::Accepted || !(reading.msg.isArray() || Json::isAbsent(reading.msg)))
        return std::nullopt;
    return words(reading.msg);
}

std::optional<QStringList> SearchCollectionViewModel::readSuggestions(const QJsonValue &reply)
{
    const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Any);
    // No "msg" or no "list" in it is no suggestion; a payload or a list of any other kind is
    // a failed reply.
    if (reading.kind != ScreenLoad::Reading::Accepted || !(reading.msg.isObject() || Json::isAbsent(reading.msg)))
        return std::nullopt;
    // Qt gives an empty object for a payload that is not an object, and an undefined value for a
    // missing "list".
    const QJsonValue list = reading.msg.toObject().value(QStringLiteral("list"));
    if (!(list.isArray() || Json::isAbsent(list)))
        return std::nullopt;
    return words(list);
}

void SearchCollectionViewModel::getLastestTwentyKeywords()
{
    // A failed read shows an empty history.
    m_searchHistoryWords = m_searchHistoryDAO->getLastestTwentyKeywords().value_or(QStringList());
}

bool SearchCollectionViewModel::addKeywordToDB(const QString &keyword)
{
    return m_searchHistoryDAO->addKeywordToDB(keyword);
}

bool SearchCollectionViewModel::deleteAllSearchKeywordsFromDB()
{
    // The shown list is emptied first, so the screen shows no history even when the stored delete
    // fails.
    m_searchHistoryWords.clear();
    return m_searchHistoryDAO->deleteAllSearchKeywordsFromDB();
}

void SearchCollectionViewModel::getAllHotSearchWords(Done done)
{
    // Cached words run done at once, with no request.
    if (m_hotwords) {
        if (done)
            done();
        return;
    }
    // While a request is in flight, another call neither asks again nor runs its done.
    if (m_hotwordsAsked)
        return;
    m_hotwordsAsked = true;
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/hotwords/index")), {}, this,
        [this, done](const QJsonValue &reply) {
            // The flag is reset here and in the failure handler, so a refused or failed request
            // lets the next call ask again.
            m_hotwordsAsked = false;
            std::optional<QStringList> hot = readHotWords(reply);
            if (!hot)
                return;
            m_hotwords = std::move(hot);
            if (done)
                done();
        },
        [this] { m_hotwordsAsked = false; });
}

void SearchCollectionViewModel::getAssociationalWord(const QString &text, Done done)
{
    if (text.isEmpty()) {
        // After this reset any non-empty text differs from the last one asked, so it is always
        // requested.
        m_associationalKeyWord = QStringLiteral("");
        m_isAssociationalWord = false;
        if (done)
            done();
        return;
    }
    // Repeating the text asked last sends no request and does not run done.
    if (text == m_associationalKeyWord)
        return;
    m_associationalKeyWord = text;
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(QStringLiteral("/goods/search/fuzzy")), {{QStringLiteral("keyword"), text}}, this,
        [this, text, done](const QJsonValue &reply) {
            if (text != m_associationalKeyWord)
                return; // the member has typed on since
            std::optional<QStringList> suggestions = readSuggestions(reply);
            if (!suggestions)
                return;
            m_associationalWordData = std::move(*suggestions);
            // Suggestion mode begins only here; a refused reply leaves the mode and the list as
            // they were.
            m_isAssociationalWord = true;
            if (done)
                done();
        },
        [] {});
}
