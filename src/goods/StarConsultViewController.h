#pragma once

#include "core/BaseViewController.h"

#include "platform/ui/ProgressHUD.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

// The form on which a signed-in member asks the shop a question about one goods item. It sends
// "/counse/add" and, once the question is accepted, closes itself after a short moment.
class StarConsultViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit StarConsultViewController(QObject *parent = nullptr);

    QString goodsId() const { return m_goodsId; }
    void setGoodsId(const QString &goodsId) { m_goodsId = goodsId; }

    // The action of the submit button. Refuses a blank question and works offline only to say so;
    // otherwise sends it, with the button disabled until the reply, so one tap asks once.
    void submit();
    // Ends editing (closes the keyboard).
    void takeBack();

    QWidget *whiteBox() const { return m_box; }
    QPlainTextEdit *textView() const { return m_textView; }
    QLabel *tipMsg() const { return m_tipMsg; }
    QPushButton *submitButton() const { return m_submitButton; }
    // The "正在提交..." indicator while a question is on its way; null before the first.
    ProgressHUD *submittingHUD() const { return m_submittingHUD; }
    bool isSubmitting() const { return m_submitting; }
    // Runs once after an accepted question; the screen then pops itself.
    QTimer *closeTimer() { return &m_closeTimer; }

    static constexpr int closeDelayMs = 1200;
    static constexpr int boxHeight = 190;
    static constexpr int shortScreenBoxHeight = 110; // on a 480-point-high screen

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sendQuestion(const QString &text);
    void finishSubmitting();
    void showSubmittingHUD();
    void close();

    QString m_goodsId;
    QPointer<QWidget> m_box;
    QPointer<QPlainTextEdit> m_textView;
    // The text view as a plain object, for the event filter: it still sees events while the view
    // is being destroyed, when a QPlainTextEdit pointer to it would be an invalid downcast.
    QPointer<QObject> m_watchedTextView;
    QPointer<QLabel> m_tipMsg;
    QPointer<QPushButton> m_submitButton;
    QPointer<ProgressHUD> m_submittingHUD;
    QTimer m_closeTimer;
    bool m_submitting = false;
};
