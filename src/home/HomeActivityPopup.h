#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class HomeActivityCardView;
class QImage;
class QJsonValue;
class RecommendModuleModel;
class TabBarController;
class ViewController;

// The home's activity pop-up: a promotion card the server offers through "/activity". Asked for
// until an entry arrives, then never again while the home lives; one card per entry, shown over
// the home (or, when the entry forces it, over every tab and the tab bar) once its picture has
// arrived. Belongs to the home screen, which it reads for its view and its tab bar.
class HomeActivityPopup : public QObject
{
    Q_OBJECT
public:
    explicit HomeActivityPopup(ViewController *home);
    ~HomeActivityPopup() override;

    // Asks for the entry unless one came already.
    void ask();
    // Builds the card, hidden until its picture has arrived.
    void build();
    // A tap on the picture: opens the promoted page, then closes the card.
    void open();
    // The close button: removes the card and its dimming layer.
    void close();

    // The entry received, or none yet.
    const std::optional<QJsonObject> &entry() const { return m_entry; }
    // The share data of the promoted page.
    std::shared_ptr<const RecommendModuleModel> shareModel() const { return m_shareModel; }
    QWidget *dimming() const { return m_dimming; }
    HomeActivityCardView *card() const { return m_card; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replied(const QJsonValue &reply);
    void showCard(const QImage &picture);
    bool isHomeTabSelected(TabBarController *tabs) const;

    ViewController *m_home;
    std::optional<QJsonObject> m_entry;
    std::shared_ptr<RecommendModuleModel> m_shareModel;
    bool m_built = false; // one card per entry, closed for good
    QPointer<QWidget> m_dimming;
    QPointer<HomeActivityCardView> m_card;
    // The tab bar a forced card covers; its bar is kept under the card.
    QPointer<QWidget> m_coveredTabBar;
};
