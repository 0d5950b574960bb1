#pragma once

#include "platform/ui/OverlayFocus.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// A choice of a few actions at the bottom of the window: a dimmed cover over the whole window and
// a white panel with one button per action and, apart below them, the cancel button. A tap on the
// dimmed cover cancels. Once shown the sheet is a child of the window it covers and deletes itself
// (deleteLater) when it closes; it goes with the window too.
class ActionSheet : public QWidget
{
    Q_OBJECT
public:
    ActionSheet(const QStringList &buttonTitles, const QString &cancelButtonTitle, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Opens the sheet over host's window; does nothing when host is null or the sheet has closed.
    void showIn(QWidget *host);
    // The action buttons by index, and the cancel button; null out of range.
    QPushButton *buttonAtIndex(int index) const;
    QPushButton *cancelButton() const { return m_cancel; }
    int numberOfButtons() const { return int(m_buttons.size()); }

    // The sheets that are open, oldest first.
    static QList<ActionSheet *> visibleSheets();

signals:
    // An action was chosen (its index); the sheet has closed.
    void clicked(int index);
    // The cancel button or the dimmed cover; the sheet has closed.
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layoutPanel();
    void finish(int index);

    QWidget *m_panel;
    QList<QPushButton *> m_buttons;
    QPushButton *m_cancel;
    QPointer<QWidget> m_host;
    bool m_closed = false;
    OverlayFocus m_focus;
    bool m_pressedOutside = false;
    int m_tag = 0;
};
