#pragma once

#include "catalogue/BrandModel.h"
#include "catalogue/ClassModel.h"
#include "catalogue/PlaceModel.h"
#include "core/BaseDataController.h"
#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class BaseViewController;

// What is known of one level-one category: the category screen's grid shows its members as
// sections, in this order, each once it has come.
struct ClassEntry
{
    QList<ClassModelPtr> child;                 // its sub-categories, from the level-one reply
    std::optional<QList<BrandModelPtr>> brands; // from "/category/brand"
    std::optional<QList<PlaceModelPtr>> places; // from "/category/place", asked after the brands

    int sectionCount() const { return brands ? (places ? 3 : 2) : 1; }
    bool complete() const { return brands && places; }
};
using ClassEntryPtr = std::shared_ptr<ClassEntry>;

// Loads and keeps the category screen's data: the level-one categories with their
// sub-categories, and for each level-one category its brands and places of origin, asked once
// and kept until the next full load. Each load ends in one call of `callback`: an invalid
// QVariant when the data are ready in selectedData(), or the text to show the member.
//
// Loads may overlap (the member taps another category while a chain is running). Each reply
// completes the entry of the category it was asked for, but only the category asked for last is
// shown or answered about: the grid never shows a category whose row is not highlighted.
class ClassDataController : public BaseDataController
{
    Q_OBJECT
public:
    explicit ClassDataController(QObject *parent = nullptr);

    // The texts of a failed load, besides the server's own, ScreenLoad::failureText() and, for a
    // refusal without words, ScreenLoad::refusalFallbackText() (ScreenLoad::Reading::refusal()).
    static QString noDataMessage() { return QStringLiteral("暂无数据"); }
    // Said when a tile lacks the ids its goods list needs.
    static QString noGoodsMessage() { return QStringLiteral("暂无相关商品"); }

    // The level-one categories in reply order (those without an id left out: nothing can be
    // asked about them); none until the first "/attr/category" reply with status "ok".
    const std::optional<QList<ClassModelPtr>> &levelOneClassArray() const { return m_levelOne; }
    // Whether the categories are there to show: a reply listed at least one. Until then the
    // screen loads again whenever it appears.
    bool hasCategories() const { return m_levelOne && !m_levelOne->isEmpty(); }
    // What is kept for the category with this id, or null.
    ClassEntryPtr entry(const QString &classID) const { return m_cache.value(classID); }
    // The entry the grid shows, and whose it is; null and empty before the first shown.
    ClassEntryPtr selectedData() const { return m_selectedData; }
    QString selectedClassID() const { return m_selectedID; }

    // The full load: the cache is thrown away, the level-one list asked for, then the brands
    // and places of its first category.
    void requestClassDataWithCallback(Callback callback);
    // Shows another level-one category: at once (before returning) when its entry is complete,
    // else once its missing members have come.
    void clickLevelOneClassRequestBrandAndPlaceData(const QString &classID, Callback callback);
    // Opens the goods list of the tile at `tile` of the grid over `screen`: section 0 a
    // sub-category (type 6), 1 a brand (type 7), 2 a place of origin (type 8, in the category
    // shown). A tile without the ids its list needs opens nothing; the screen says so.
    void goToGoodsListViewController(BaseViewController *screen, const IndexPath &tile);

    // The requests: "/attr/category"; "/category/brand" and "/category/place" with "cid".
    void getLevelOneCategoryData();
    void getCateWithBrand(const QString &classID);
    void getCateWithPlace(const QString &classID);

private:
    // Asks for what the category's entry lacks, unless that is already on its way.
    void completeEntry(const QString &classID);
    // What an "ok" without "msg" (null or missing) means for a request.
    enum class NullList { Empty, Failure };
    void send(const QString &path, const QVariantMap &parameters, NullList nullList,
              std::function<void(const QJsonValue &)> ok, std::function<void(const QString &)> refused);
    void levelOneReplied(const QJsonValue &msg);
    void entryReady(const QString &classID);
    void entryFailed(const QString &classID, const QString &message);

    std::optional<QList<ClassModelPtr>> m_levelOne;
    QHash<QString, ClassEntryPtr> m_cache;
    ClassEntryPtr m_selectedData;
    QString m_selectedID;
    // The category the screen asked for last: the only one answered about.
    QString m_wanted;
    // Categories whose brand or place request is on its way.
    QSet<QString> m_inFlight;
    // Goes up with each full load: replies to the loads before it are dropped.
    quint64 m_generation = 0;
};
