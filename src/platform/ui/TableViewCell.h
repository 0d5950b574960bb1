#pragma once

#include "platform/ui/SystemColors.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

class TableView;

// One row of a table. Subclasses put their views into contentView() and lay them out in
// layoutSubviews(); prepareForReuse() clears what the previous row left behind.
class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class SelectionStyle { None, Blue, Gray, Default };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                           QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    Style style() const { return m_style; }
    QWidget *contentView() const { return m_contentView; }

    // The standard views, made on first use so custom cells pay nothing for them.
    QLabel *textLabel();
    QLabel *imageView();

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // A custom accessory shown at the right edge in place of the standard one; the cell owns it.
    QWidget *accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget *view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);

    // The table decides whether a separator line is drawn along the bottom.
    void setShowsSeparator(bool on);

    // Called when the table hands the cell out again; overrides call the base version.
    virtual void prepareForReuse();
    // Places the content view, accessory and standard views; overrides call the base version first.
    virtual void layoutSubviews();

protected:
    // The room the accessory takes at the right; the content view ends there.
    int accessoryWidth() const;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TableView;
    QLabel *makeLabel(QLabel *&slot, int pointSize, const QColor &color);

    Style m_style;
    QString m_reuseIdentifier;
    QWidget *m_contentView;
    QLabel *m_textLabel = nullptr;
    QLabel *m_imageView = nullptr;
    QPointer<QWidget> m_accessoryView;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    AccessoryType m_accessoryType = AccessoryType::None;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_showsSeparator = false;
    QColor m_background = Qt::white;
};
