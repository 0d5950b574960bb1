// The text-fit check the screens' tests rely on finds a text cut across, from below, or by any view
// around it up to the window, and leaves alone what fits or scrolls into sight.
#include "support/TestMain.h"
#include "support/TextFit.h"

#include "core/FittedText.h"
#include "platform/ui/ScrollView.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

#include <cmath>

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    // A label of the given frame inside a 200 x 100 parent, itself at (parentX, parentY) in a
    // 300 x 120 window; the font is 14 pixels.
    void label_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("parentAt");
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits") << "悦选好物" << QRect(10, 10, 120, 24) << QPoint(0, 0) << true;
        QTest::newRow("as high as its glyphs") << "悦选好物" << QRect(10, 10, 120, 16) << QPoint(0, 0) << true;
        QTest::newRow("too narrow") << "悦选好物悦选好物" << QRect(10, 10, 60, 24) << QPoint(0, 0) << false;
        QTest::newRow("cut from below by its frame") << "悦选好物" << QRect(10, 10, 120, 8) << QPoint(0, 0) << false;
        QTest::newRow("second line cut from below") << "悦选\n好物" << QRect(10, 10, 120, 20) << QPoint(0, 0) << false;
        QTest::newRow("past its parent's bottom") << "悦选好物" << QRect(10, 90, 120, 20) << QPoint(0, 0) << false;
        QTest::newRow("cut by the window below") << "悦选好物" << QRect(10, 70, 120, 24) << QPoint(0, 40) << false;
        QTest::newRow("cut by the window across") << "悦选好物" << QRect(150, 10, 40, 24) << QPoint(120, 0) << false;
    }
    void label()
    {
        QFETCH(QString, text);
        QFETCH(QRect, frame);
        QFETCH(QPoint, parentAt);
        QFETCH(bool, whole);
        QWidget window;
        window.resize(300, 120);
        auto *parent = new QWidget(&window);
        parent->setGeometry(QRect(parentAt, QSize(200, 100)));
        auto *label = new QLabel(text, parent);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        label->setGeometry(frame);
        const QString cut = TestSupport::textCut(label);
        QVERIFY2(cut.isEmpty() == whole, qPrintable(cut.isEmpty() ? QStringLiteral("found whole") : cut));
    }

    // Content below a scrolling view's fold is not cut: it scrolls into sight. A label cut inside
    // the content still is.
    void scrolledContent()
    {
        QWidget window;
        window.resize(300, 200);
        auto *scroll = new ScrollView(&window);
        scroll->setGeometry(0, 0, 300, 200);
        scroll->setContentSize(QSizeF(300, 1000));
        auto *below = new QLabel(QStringLiteral("悦选好物"), scroll->contentView());
        below->setGeometry(10, 800, 120, 24);
        QCOMPARE(TestSupport::textCut(below), QString());
        auto *cut = new QLabel(QStringLiteral("悦选好物"), scroll->contentView());
        cut->setGeometry(10, 990, 120, 24);
        QVERIFY(!TestSupport::textCut(cut).isEmpty());
    }

    void button_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits") << QSize(100, 44) << true;
        QTest::newRow("too narrow") << QSize(20, 44) << false;
        QTest::newRow("too low") << QSize(100, 6) << false;
    }
    void button()
    {
        QFETCH(QSize, size);
        QFETCH(bool, whole);
        QPushButton button(QStringLiteral("加入购物车"));
        QFont font = button.font();
        font.setPixelSize(14);
        button.setFont(font);
        button.resize(size);
        const QString cut = TestSupport::textCut(&button);
        QVERIFY2(cut.isEmpty() == whole, qPrintable(cut.isEmpty() ? QStringLiteral("found whole") : cut));
    }

    // A label's frame is whole pixels and a text's width is not: a text at most half a pixel wider
    // than the label shows whole, one more than that is cut with "…".
    void elideKeepsWhatFitsWithinHalfAPixel_data()
    {
        QTest::addColumn<qreal>("over"); // how much wider than the label the text is, in pixels
        QTest::addColumn<bool>("whole");
        QTest::newRow("narrower") << -2.0 << true;
        QTest::newRow("as wide") << 0.0 << true;
        QTest::newRow("wider within the half pixel") << 0.3 << true;
        QTest::newRow("wider just past it") << 0.7 << false;
        QTest::newRow("wider by pixels") << 3.0 << false;
    }
    void elideKeepsWhatFitsWithinHalfAPixel()
    {
        QFETCH(qreal, over);
        QFETCH(bool, whole);
        const QString text = QStringLiteral("悦选好物 Yue");
        QLabel label;
        QFont font = label.font();
        font.setPixelSize(14);
        // Spacing moves the text's width in fractions of a pixel, to the fraction the row needs.
        qreal width = 0;
        for (int hundredths = 0; hundredths < 100; ++hundredths) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, hundredths / 100.0);
            width = QFontMetricsF(font).horizontalAdvance(text);
            const qreal fraction = width - std::floor(width);
            if (std::abs(fraction - (over - std::floor(over))) < 0.05)
                break;
        }
        label.setFont(font);
        const int frame = qRound(width - over);
        QVERIFY2(whole == (width - frame <= 0.5),
                 qPrintable(QStringLiteral("no spacing gives a width %1 over a whole pixel").arg(over)));
        label.setContentsMargins(0, 0, 0, 0);
        label.resize(frame, 24);
        FittedText::elide(&label, text);
        if (whole)
            QCOMPARE(label.text(), text);
        else
            QVERIFY2(label.text() != text && label.text().endsWith(QChar(0x2026)),
                     qPrintable(label.text()));
    }
};

ZOV_TEST_MAIN(TestTextFit)
#include "tst_TextFit.moc"
