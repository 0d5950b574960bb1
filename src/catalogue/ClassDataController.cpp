#include "catalogue/ClassDataController.h"

#include "catalogue/GoodsListViewController.h"
#include "core/BaseViewController.h"
#include "core/NetWorking.h"
#include "core/ScreenLoad.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"

#include <QJsonArray>

namespace {
const QString kCid = QStringLiteral("cid");

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}
} // namespace

ClassDataController::ClassDataController(QObject *parent) : BaseDataController(parent) {}

void ClassDataController::requestClassDataWithCallback(Callback callback)
{
    ++m_generation;
    m_cache.clear();
    m_inFlight.clear();
    m_wanted.clear();
    setCallback(std::move(callback));
    getLevelOneCategoryData();
}

void ClassDataController::clickLevelOneClassRequestBrandAndPlaceData(const QString &classID, Callback callback)
{
    setCallback(std::move(callback));
    m_wanted = classID;
    const ClassEntryPtr found = entry(classID);
    if (!found) {
        // Not a category of the list shown: nothing to ask the server about.
        invokeCallback(ScreenLoad::failureText());
        return;
    }
    if (found->complete()) {
        entryReady(classID);
        return;
    }
    completeEntry(classID);
}

void ClassDataController::send(const QString &path, const QVariantMap &parameters, NullList nullList,
                               std::function<void(const QJsonValue &)> ok,
                               std::function<void(const QString &)> refused)
{
    const quint64 generation = m_generation;
    NetWorking::defaultNetWorking().requestAddress(
        NetWorking::apiAddress(path), parameters, this,
        [this, generation, nullList, ok, refused](const QJsonValue &reply) {
            if (generation != m_generation)
                return; // a full load has replaced what this reply was for
            // Each of the three answers is a list: an "ok" with a text, a number or an object
            // failed, as does an answer whose "status" is not text. A category without brands or
            // places answers with no list at all, which is an empty one.
            const ScreenLoad::Reading reading = ScreenLoad::read(reply, ScreenLoad::Payload::Any);
            switch (reading.kind) {
            case ScreenLoad::Reading::Accepted:
                if (reading.msg.isArray())
                    ok(reading.msg);
                else if (nullList == NullList::Empty && Json::isAbsent(reading.msg))
                    ok(QJsonArray());
                else
                    refused(ScreenLoad::failureText());
                return;
            case ScreenLoad::Reading::Refused: refused(reading.refusal()); return;
            case ScreenLoad::Reading::Failed: refused(ScreenLoad::failureText()); return;
            }
        },
        [this, generation, refused] {
            if (generation == m_generation)
                refused(ScreenLoad::failureText());
        });
}

void ClassDataController::getLevelOneCategoryData()
{
    // No level-one list is no catalogue to show: the tab says that its load failed and offers
    // the retry, rather than stand empty.
    send(QStringLiteral("/attr/category"), {}, NullList::Failure,
         [this](const QJsonValue &msg) { levelOneReplied(msg); },
         [this](const QString &message) { invokeCallback(message); });
}

void ClassDataController::levelOneReplied(const QJsonValue &msg)
{
    QList<ClassModelPtr> levelOne;
    for (const ClassModelPtr &node : Json::models<ClassModelPtr>(msg)) {
        if (blank(node->ID()))
            continue;
        levelOne.append(node);
        auto fresh = std::make_shared<ClassEntry>();
        fresh->child = node->child();
        m_cache.insert(node->ID(), fresh);
    }
    m_levelOne = levelOne;
    if (levelOne.isEmpty()) {
        invokeCallback(noDataMessage());
        return;
    }
    m_wanted = levelOne.first()->ID();
    completeEntry(m_wanted);
}

void ClassDataController::completeEntry(const QString &classID)
{
    // The chain on its way answers for the category when it ends; a second one would only
    // ask the same again.
    if (m_inFlight.contains(classID))
        return;
    const ClassEntryPtr found = entry(classID);
    if (!found)
        return;
    m_inFlight.insert(classID);
    if (found->brands)
        getCateWithPlace(classID); // the places failed before: the brands are kept
    else
        getCateWithBrand(classID);
}

void ClassDataController::getCateWithBrand(const QString &classID)
{
    send(QStringLiteral("/category/brand"), {{kCid, classID}}, NullList::Empty,
         [this, classID](const QJsonValue &msg) {
             const ClassEntryPtr found = entry(classID);
             if (!found) {
                 entryFailed(classID, ScreenLoad::failureText());
                 return;
             }
             // Set, never appended: an entry holds its brands once however often they come.
             found->brands = Json::models<BrandModelPtr>(msg);
             getCateWithPlace(classID);
         },
         [this, classID](const QString &message) { entryFailed(classID, message); });
}

void ClassDataController::getCateWithPlace(const QString &classID)
{
    send(QStringLiteral("/category/place"), {{kCid, classID}}, NullList::Empty,
         [this, classID](const QJsonValue &msg) {
             const ClassEntryPtr found = entry(classID);
             if (!found || !found->brands) {
                 entryFailed(classID, ScreenLoad::failureText());
                 return;
             }
             found->places = Json::models<PlaceModelPtr>(msg);
             m_inFlight.remove(classID);
             entryReady(classID);
         },
         [this, classID](const QString &message) { entryFailed(classID, message); });
}

void ClassDataController::entryReady(const QString &classID)
{
    // A category the member has left is kept for later, not shown.
    if (classID != m_wanted)
        return;
    m_selectedData = entry(classID);
    m_selectedID = classID;
    invokeCallback(QVariant());
}

void ClassDataController::entryFailed(const QString &classID, const QString &message)
{
    m_inFlight.remove(classID);
    if (classID == m_wanted)
        invokeCallback(message);
}

void ClassDataController::goToGoodsListViewController(BaseViewController *screen, const IndexPath &tile)
{
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    if (!nav || !m_selectedData)
        return;
    const int item = tile.item();
    std::optional<GoodsListQuery::SourceType> type;
    QString categoryID, brandID, placeID;
    switch (tile.section) {
    case 0:
        if (const ClassModelPtr sub = m_selectedData->child.value(item)) {
            type = GoodsListQuery::SourceType::SubCategory;
            categoryID = sub->ID();
        }
        break;
    case 1:
        if (const BrandModelPtr brand = m_selectedData->brands ? m_selectedData->brands->value(item) : nullptr) {
            type = GoodsListQuery::SourceType::BrandInCategory;
            brandID = brand->brand_id();
            categoryID = brand->category_id();
            if (blank(brandID))
                type.reset();
        }
        break;
    case 2:
        if (const PlaceModelPtr place = m_selectedData->places ? m_selectedData->places->value(item) : nullptr) {
            type = GoodsListQuery::SourceType::PlaceInCategory;
            placeID = place->ID();
            // The category whose places these are: the one shown, which is the row highlighted.
            categoryID = m_selectedID;
            if (blank(placeID))
                type.reset();
        }
        break;
    default:
        return;
    }
    if (!type || blank(categoryID)) {
        screen->showTool(noGoodsMessage());
        return;
    }
    auto *list = new GoodsListViewController;
    list->setSourceType(type);
    list->setCategoryID(categoryID);
    list->setBrandID(brandID);
    list->setPlaceID(placeID);
    nav->pushViewController(list, true);
}
