#pragma once

#include "catalogue/SearchHistoryDAO.h"
#include "core/BaseDataController.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What the search screen shows: the hot words, the member's history and the suggestions for the
// text typed, with their requests. Requests are bound to the model: none answers after it went.
class SearchCollectionViewModel : public BaseDataController
{
    Q_OBJECT
public:
    using Done = std::function<void()>;

    explicit SearchCollectionViewModel(QObject *parent = nullptr);
    ~SearchCollectionViewModel() override;

    // The words of a "/hotwords/index" reply (a null list is empty); none when it was refused or
    // its payload is neither a list nor null. Words sent
    // as numbers count as text; other entries and empty texts are left out.
    static std::optional<QStringList> readHotWords(const QJsonValue &reply);
    // The words of a "/goods/search/fuzzy" reply ("msg"."list"); none when refused or when
    // "msg" is not an object or "list" not a list; a null payload or one without a list gives
    // no words.
    static std::optional<QStringList> readSuggestions(const QJsonValue &reply);

    // None until a hot-word reply was accepted; then kept for the model's life.
    const std::optional<QStringList> &hotwords() const { return m_hotwords; }
    const QStringList &searchHistoryWords() const { return m_searchHistoryWords; }
    bool isAssociationalWord() const { return m_isAssociationalWord; }
    const QStringList &associationalWordData() const { return m_associationalWordData; }
    SearchHistoryDAO &searchHistoryDAO() { return *m_searchHistoryDAO; }

    // Reads the newest keywords of the history (none when the database cannot be read).
    void getLastestTwentyKeywords();
    bool addKeywordToDB(const QString &keyword);
    // Empties the history shown at once, then the stored one.
    bool deleteAllSearchKeywordsFromDB();
    // done runs at once when the hot words are here, else after an accepted reply; a failed
    // or refused request changes nothing, and the next call asks again.
    void getAllHotSearchWords(Done done);
    // The suggestions for text. An empty text ends suggestion mode at once; the text asked last
    // is not asked again. A reply is taken only while its text is still the one asked last:
    // a late answer for an older text is dropped.
    void getAssociationalWord(const QString &text, Done done);

private:
    std::unique_ptr<SearchHistoryDAO> m_searchHistoryDAO;
    std::optional<QStringList> m_hotwords;
    bool m_hotwordsAsked = false; // a hot-word request is on its way
    QStringList m_searchHistoryWords;
    QString m_associationalKeyWord = QStringLiteral("");
    bool m_isAssociationalWord = false;
    QStringList m_associationalWordData;
};
