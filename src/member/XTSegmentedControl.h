#pragma once

#include "platform/foundation/DelegateRef.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPropertyAnimation;

// Learns which tab of a tab strip the member chose.
class XTSegmentedControlDelegate
{
public:
    virtual ~XTSegmentedControlDelegate() = default;
    // index is 1-based; a tap on the tab already selected is not reported.
    virtual void didSelectSegmentAtIndex(int index) = 0;
};

// The tab strip over a list: equal-width title buttons with a sliding indicator line, 44 points high.
class XTSegmentedControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 44;
    static constexpr int slideMs = 300;

    // defaultIndex is 1-based; one outside 1 to titles' count marks no button.
    XTSegmentedControl(const QStringList &titles, int defaultIndex, XTSegmentedControlDelegate *delegate,
                       QWidget *parent = nullptr);

    QStringList titles() const { return m_titles; }
    int selectedIndex() const { return m_selectedIndex; }
    QAbstractButton *selectedButton() const { return m_selectedButton; }
    // The button of title i (0-based); null out of range.
    QAbstractButton *button(int i) const;
    QWidget *indicator() const { return m_indicator; }
    XTSegmentedControlDelegate *delegate() const { return m_delegate.get(); }

    // A tap on a button of the strip.
    void selectAction(QAbstractButton *button);

private:
    qreal segmentWidth() const;

    QStringList m_titles;
    int m_selectedIndex;
    QPointer<QAbstractButton> m_selectedButton;
    DelegateRef<XTSegmentedControlDelegate> m_delegate;
    QList<QAbstractButton *> m_buttons;
    QWidget *m_indicator;
    QPropertyAnimation *m_slide;
};
