#pragma once

#include "goods/ConsultModel.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QTextDocument>
#include <QWidget>

class ImageView;

// The question-and-answer row of the goods page's consultation tab. Its height is the model's
// rowHeight(); the layout follows the model's measured block heights exactly.
class ConsultCell : public TableViewCell
{
    Q_OBJECT
public:
    // A question or an answer, drawn with the very layout ConsultModel measures it with.
    class TextBlock : public QWidget
    {
    public:
        explicit TextBlock(QWidget *parent = nullptr);
        QString text() const { return m_text; }
        void setText(const QString &text);
        // Height the text needs at the current width (0 when empty).
        qreal neededHeight() const;

    protected:
        void paintEvent(QPaintEvent *event) override;
        void resizeEvent(QResizeEvent *event) override;

    private:
        void relayout();
        QString m_text;
        QTextDocument m_document;
    };

    static constexpr const char *reuseIdentifier = "ConsultCell";

    explicit ConsultCell(QWidget *parent = nullptr);

    const ConsultModel &model() const { return m_model; }
    void setModel(const ConsultModel &model);

    void prepareForReuse() override;
    void layoutSubviews() override;

    QWidget *topLine() const { return m_topLine; }
    QLabel *captionLabel() const { return m_captionLabel; }
    QLabel *createdLabel() const { return m_createdLabel; }
    TextBlock *contentLabel() const { return m_contentLabel; }
    ImageView *dashedLine() const { return m_dashedLine; }
    QLabel *replyCaptionLabel() const { return m_replyCaptionLabel; }
    QLabel *modifyLabel() const { return m_modifyLabel; }
    TextBlock *replyLabel() const { return m_replyLabel; }
    QWidget *bottomLine() const { return m_bottomLine; }
    QWidget *gapBand() const { return m_gapBand; }

private:
    void initView();

    ConsultModel m_model;
    QWidget *m_topLine = nullptr;
    QLabel *m_captionLabel = nullptr;
    QLabel *m_createdLabel = nullptr;
    TextBlock *m_contentLabel = nullptr;
    ImageView *m_dashedLine = nullptr;
    QLabel *m_replyCaptionLabel = nullptr;
    QLabel *m_modifyLabel = nullptr;
    TextBlock *m_replyLabel = nullptr;
    QWidget *m_bottomLine = nullptr;
    QWidget *m_gapBand = nullptr;
};
