#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

class TableView;

// A section header or footer that the table keeps for reuse under its identifier.
class TableViewHeaderFooterView : public QWidget
{
    Q_OBJECT
public:
    explicit TableViewHeaderFooterView(const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget *contentView() const { return m_contentView; }
    QLabel *textLabel();
    virtual void prepareForReuse() {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableView;
    QString m_reuseIdentifier;
    QWidget *m_contentView;
    QLabel *m_textLabel = nullptr;
};
