#pragma once

#include "core/Palette.h"
#include "platform/ui/ShadeView.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class QListWidget;
class QPushButton;
class QWidget;

// A wheel as a bottom sheet over the whole window (the quantity wheels, the area picker): a grey
// dimmed area that cancels when tapped, and a white panel with a bar ("取消", "确定") over one
// list per column. The views are made at the first opening on a host and kept; the owner deletes
// them with the sheet. Answers come as signals.
class PickerSheet : public QObject
{
    Q_OBJECT
public:
    // Where the parts sit, in points of the host; each screen's wheel gives its own.
    struct Look {
        int panelHeight = 240;       // the white panel, at the bottom
        int panelBottomInset = 0;    // the panel ends this far above the host's bottom
        int dimmedBottomInset = 180; // the dimmed area covers the host down to this far above its bottom
        int barHeight = 30;
        int buttonWidth = 40;
        int cancelLeft = 10;
        int ensureRightInset = 50;   // "确定" starts this far left of the right edge
        QColor barColor = Palette::background;
        QColor barLineColor;         // a line along the bar's bottom edge when valid
        std::optional<QFont> rowFont; // the rows' font; the list's own when none
    };

    explicit PickerSheet(QObject *parent = nullptr);
    ~PickerSheet() override;

    int columnCount() const { return int(m_columns.size()); }
    // The texts of a column's rows; sets the number of columns when it grows. The selected row
    // stays where it was when it still exists, else goes to the first.
    void setItems(int column, const QStringList &items);
    QStringList items(int column) const;
    int selectedRow(int column) const;
    void selectRow(int column, int row);

    // Opens the sheet over host (the tab bar controller's view, or the window). A host change
    // builds the views anew on the new host.
    void showOn(QWidget *host, const Look &look);
    void showOn(QWidget *host) { showOn(host, Look()); }
    // Takes the sheet away without an answer.
    void close();
    bool isOpen() const;

    // For tests and owners that place more on the panel.
    ShadeView *controlView() const { return m_controlView; }
    QWidget *countView() const { return m_countView; }
    QListWidget *picker(int column = 0) const;
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *ensureButton() const { return m_ensureButton; }

signals:
    // "确定": the selected row of every column; the sheet has closed.
    void confirmed(const QList<int> &rows);
    // "取消" or a tap on the dimmed area; the sheet has closed.
    void cancelled();
    // The member moved a column to another row while the sheet is open.
    void rowChanged(int column, int row);

private:
    void build(QWidget *host);
    void fillColumn(int column);
    void layout();
    void cancel();
    void ensure();

    QList<QStringList> m_columns;
    QList<int> m_selected;
    QPointer<ShadeView> m_controlView;
    QPointer<QWidget> m_countView;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_ensureButton;
    QList<QPointer<QListWidget>> m_pickers;
    Look m_look;
};
