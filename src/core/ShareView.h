#pragma once

#include "core/ShareModel.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

class BaseViewController;
class QPushButton;
class ShadeView;
enum class ShareState;
enum class SharePlatform;
struct ShareContent;

// The bottom sheet through which a member shares a page or a goods item: WeChat Moments, a WeChat
// friend, Weibo and QQ zone when their applications are installed (checked once, when the sheet is
// built), and always the link copy. The content goes to the sharing service and the outcome comes
// back as a toast of the screen that showed the sheet. Shown over a view as its top child; hidden,
// it has no parent and belongs to the screen that made it.
class ShareView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boardHeight = 185;
    static constexpr int animationMs = 300;
    static constexpr qreal dimmedOpacity = 0.7;
    static constexpr int buttonSide = 55;
    static constexpr qreal firstButtonX = 7.5;
    static constexpr qreal buttonStep = 62.5;
    static constexpr int firstTag = 100;

    // Captions, in the order the targets are offered.
    static const QString momentsTitle;
    static const QString friendTitle;
    static const QString weiboTitle;
    static const QString qzoneTitle;
    static const QString copyLinkTitle;

    explicit ShareView(const QRect &frame, QWidget *parent = nullptr);
    ~ShareView() override;

    void showOnView(QWidget *view, BaseViewController *viewController, const ShareModel &shareModel);
    void hideOnView();
    bool isShown() const { return m_shown; }

    // A target's button was tapped: closes the sheet and runs the target of the button's tag.
    void shareTo(int tag);
    void wechatFriend();
    void wechat();
    void weibo();
    void qqzone();
    void copyURL();
    void shareResult(ShareState state);

    QWidget *bgView() const;
    QWidget *shareBoard() const { return m_shareBoard; }
    BaseViewController *baseVC() const { return m_baseVC; }
    const ShareModel &shareModel() const { return m_shareModel; }
    const QStringList &titles() const { return m_titles; }
    // The target buttons, in the order of titles(); button i has tag firstTag + i.
    const QList<QPushButton *> &buttons() const { return m_buttons; }

private:
    void addTarget(const QString &title, const QString &imageName);
    void send(SharePlatform platform, const ShareContent &content);
    void toast(const QString &message);
    void place(qreal progress);
    void animateTo(qreal progress);
    void detach();

    ShadeView *m_bgView = nullptr;
    QWidget *m_shareBoard = nullptr;
    QPointer<BaseViewController> m_baseVC;
    ShareModel m_shareModel;
    QStringList m_titles;
    QList<QPushButton *> m_buttons;
    QVariantAnimation m_slide;
    qreal m_progress = 0; // 0 hidden below the screen, 1 resting at the bottom
    bool m_shown = false;
};
