#pragma once

#include <QAbstractButton>
#include <QIcon>

// One image button of the shop's tab bar: a normal and a selected picture, and a tag that
// names its tab (tab index + 1). Its selected state is set by the tab bar, not by the click.
class TabBarButton : public QAbstractButton
{
    Q_OBJECT
public:
    TabBarButton(const QString &normalImage, const QString &selectedImage, int tag, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_normal;
    QIcon m_selectedIcon;
    int m_tag;
    bool m_selected = false;
};
