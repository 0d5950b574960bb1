/*
 * Tests the helper functions: turning reply values into text, checking mobile numbers, reading
 * arrays from JSON, finding the screen that owns a widget, the label factory, style sheet colours
 * and fonts, and one-pixel colour images. Most checks come in pairs: a `_data` slot adds named
 * rows and its partner reads them with QFETCH, so Qt Test runs the partner once per row. Widget
 * checks build their own parents and screens on the stack or under `unique_ptr`, so nothing is
 * left over between slots. The moc include at the end is needed because a Q_OBJECT class is
 * declared in this .cpp.
 */
#include "support/TestMain.h"

#include "core/ArrayExtension.h"
#include "core/MyControl.h"
#include "core/Palette.h"
#include "core/StringExtension.h"
#include "core/Toolbox.h"
#include "core/ViewExtension.h"
#include "platform/ui/ViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <limits>
#include <memory>

class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    // Reply values that mean "nothing" all read as empty text: missing, JSON null, the empty
    // string, and the whole strings "<null>" and "(null)". Numbers and plain text keep their form,
    // and objects and arrays read as empty.
    void stringUtilsOfReplyValues_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("JSON null") << QJsonValue() << "";
        QTest::newRow("empty text") << QJsonValue("") << "";
        QTest::newRow("<null>") << QJsonValue("<null>") << "";
        QTest::newRow("(null)") << QJsonValue("(null)") << "";
        QTest::newRow("12") << QJsonValue(12) << "12";
        QTest::newRow("0") << QJsonValue(0) << "0";
        QTest::newRow("12.5") << QJsonValue(12.5) << "12.5";
        // Past the 32-bit range, but the row still expects all digits with no exponent form.
        QTest::newRow("large id") << QJsonValue(qint64(12345678901234LL)) << "12345678901234";
        QTest::newRow("text") << QJsonValue("text") << "text";
        QTest::newRow("a space stays") << QJsonValue(" ") << " ";
        QTest::newRow("<null> inside text stays") << QJsonValue("a <null>") << "a <null>";
        // A JSON boolean reads as a digit, so true gives "1".
        QTest::newRow("true") << QJsonValue(true) << "1";
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << "";
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << "";
    }
    void stringUtilsOfReplyValues()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        // The QJsonValue overload is checked first, then the same row as a QVariant, so both
        // overloads must agree.
        QCOMPARE(StringExtension::stringUtils(value), expected);
        // The same value handed over as a variant (models keep QVariantMaps) reads the same.
        QCOMPARE(StringExtension::stringUtils(value.toVariant()), expected);
    }

    // Checks the QVariant overload directly, including variant types that JSON cannot carry.
    void stringUtilsOfVariantsAndText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nil") << QVariant() << "";
        QTest::newRow("null pointer") << QVariant::fromValue(nullptr) << "";
        QTest::newRow("int") << QVariant(12) << "12";
        QTest::newRow("zero") << QVariant(0) << "0";
        // 9007199254740993 is 2^53 + 1, which a double cannot hold. An exact result shows the
        // value is converted as an integer, not through a double.
        QTest::newRow("qint64 beyond 2^53 exact") << QVariant(qint64(9007199254740993LL)) << "9007199254740993";
        // Unsigned max must also print exactly, with no sign and no wrap to -1.
        QTest::newRow("unsigned max") << QVariant(std::numeric_limits<quint64>::max()) << "18446744073709551615";
        QTest::newRow("double") << QVariant(12.5) << "12.5";
        // NaN has no number to show, so it reads as empty, like a null.
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "";
        QTest::newRow("text") << QVariant("text") << "text";
        QTest::newRow("(null) text") << QVariant("(null)") << "";
        // A QJsonValue wrapped in a variant is unwrapped and read by the JSON rules: 7 gives "7",
        // null gives "".
        QTest::newRow("JSON value inside") << QVariant::fromValue(QJsonValue(7)) << "7";
        QTest::newRow("JSON null inside") << QVariant::fromValue(QJsonValue()) << "";
    }
    void stringUtilsOfVariantsAndText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(StringExtension::stringUtils(value), expected);
        // Only text rows have a QString to pass, so only they also go through the QString
        // overload.
        if (value.typeId() == QMetaType::QString)
            QCOMPARE(StringExtension::stringUtils(value.toString()), expected);
    }

    // From these rows, a valid number has exactly 11 ASCII digits, starts with 1, and has 3 to 9
    // as its second digit. Input is not trimmed, no country prefix is taken, and separators fail.
    void validateMobile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("189") << "18912345678" << true;
        QTest::newRow("180") << "18012345678" << true;
        QTest::newRow("138") << "13812345678" << true;
        QTest::newRow("130") << "13000000000" << true;
        QTest::newRow("150") << "15012345678" << true;
        QTest::newRow("153") << "15312345678" << true;
        QTest::newRow("155") << "15512345678" << true;
        QTest::newRow("159") << "15912345678" << true;
        QTest::newRow("154") << "15412345678" << true;
        QTest::newRow("145") << "14512345678" << true;
        QTest::newRow("166") << "16612345678" << true;
        QTest::newRow("170") << "17012345678" << true;
        QTest::newRow("177") << "17712345678" << true;
        QTest::newRow("199") << "19912345678" << true;
        QTest::newRow("18 then a letter") << "18a12345678" << false;
        QTest::newRow("18 then a space") << "18 12345678" << false;
        QTest::newRow("10") << "10012345678" << false;
        QTest::newRow("11") << "11012345678" << false;
        QTest::newRow("12") << "12812345678" << false;
        QTest::newRow("starts with 2") << "23812345678" << false;
        QTest::newRow("+86 prefix") << "+8613812345678" << false;
        QTest::newRow("86 prefix") << "8613812345678" << false;
        QTest::newRow("10 digits") << "1381234567" << false;
        QTest::newRow("12 digits") << "138123456789" << false;
        QTest::newRow("spaces inside") << "138 1234 5678" << false;
        QTest::newRow("leading space") << " 13812345678" << false;
        QTest::newRow("trailing space") << "13812345678 " << false;
        QTest::newRow("trailing line break") << "13812345678\n" << false;
        QTest::newRow("dash") << "138-12345678" << false;
        // Full-width and Arabic-Indic digits count as digits to Unicode, yet they must fail, so
        // the check accepts ASCII digits only.
        QTest::newRow("full-width digit after 15") << QString("15") + QChar(0xFF10) + "12345678" << false;
        QTest::newRow("full-width last digits") << QString("1381234") + QString(4, QChar(0xFF11)) << false;
        QTest::newRow("Arabic-Indic digit") << QString("1381234567") + QChar(0x0661) << false;
        QTest::newRow("empty") << "" << false;
        // A null QString and an empty one must both fail.
        QTest::newRow("null text") << QString() << false;
    }
    void validateMobile()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(StringExtension::validateMobile(text), valid);
    }

    // Only a real array comes back. Any other value, even text that looks like an array, gives an
    // empty array and never a parsed or converted one.
    void safeArray_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonArray>("expected");
        const QJsonArray list{1, "a", QJsonObject{{"k", 2}}};
        QTest::newRow("array unchanged") << QJsonValue(list) << list;
        QTest::newRow("empty array") << QJsonValue(QJsonArray()) << QJsonArray();
        QTest::newRow("object gives empty") << QJsonValue(QJsonObject{{"0", 1}}) << QJsonArray();
        QTest::newRow("null") << QJsonValue() << QJsonArray();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonArray();
        QTest::newRow("text") << QJsonValue("[1,2]") << QJsonArray();
        QTest::newRow("number") << QJsonValue(3) << QJsonArray();
    }
    void safeArray()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QJsonArray, expected);
        QCOMPARE(ArrayExtension::safeArray(value), expected);
    }

    // The lookup walks up the widget's current parents and returns the first screen whose view it
    // reaches, so the nearest screen wins.
    void viewControllerFindsTheInnermostScreen()
    {
        ViewController outer;
        auto *inner = new ViewController(&outer);
        // With inner's view inside outer's view, a walk up from deepInInner reaches inner's view
        // before outer's.
        inner->view()->setParent(outer.view());
        auto *inOuter = new QWidget(outer.view());
        // The unnamed widget in between puts deepInInner two levels below inner's view, so the
        // walk must climb more than one parent.
        auto *deepInInner = new QWidget(new QWidget(inner->view()));

        QCOMPARE(ViewExtension::viewController(outer.view()), &outer);
        QCOMPARE(ViewExtension::viewController(inOuter), &outer);
        QCOMPARE(ViewExtension::viewController(inner->view()), inner);
        QCOMPARE(ViewExtension::viewController(deepInInner), inner);

        // Moved out of the inner screen, the widget belongs to the outer one.
        deepInInner->setParent(inOuter);
        // The answer follows the parent the widget has now, not where it was created.
        QCOMPARE(ViewExtension::viewController(deepInInner), &outer);
    }

    void viewControllerOfWidgetInNoScreen()
    {
        QWidget loose;
        QWidget child(&loose);
        QCOMPARE(ViewExtension::viewController(&loose), nullptr);
        QCOMPARE(ViewExtension::viewController(&child), nullptr);
        // A null widget gives null instead of failing.
        QCOMPARE(ViewExtension::viewController(nullptr), nullptr);

        // A widget taken out of a screen that has gone belongs to no screen.
        auto vc = std::make_unique<ViewController>();
        auto *held = new QWidget(vc->view());
        // Reparented first, held is no longer a child of vc's view when vc is destroyed, so it
        // stays alive for the check that follows.
        held->setParent(&loose);
        vc.reset();
        QCOMPARE(ViewExtension::viewController(held), nullptr);
    }

    void labelFactory()
    {
        QWidget parent;
        parent.resize(375, 667);
        // The parent is shown because isVisible() on the label is only true when its ancestors are
        // visible too.
        parent.show();
        const QColor grey(102, 102, 102);
        QLabel *label = MyControl::createLabelWithFrame(QRect(10, 20, 100, 30), 14, "title", grey, &parent);
        QCOMPARE(label->parentWidget(), &parent);
        QVERIFY(label->isVisible());
        QCOMPARE(label->geometry(), QRect(10, 20, 100, 30));
        QCOMPARE(label->text(), "title");
        QCOMPARE(label->font().pixelSize(), 14);
        // Only the pixel size is set. The family stays the application's.
        QCOMPARE(label->font().family(), QApplication::font().family());
        QCOMPARE(label->palette().color(QPalette::WindowText), grey);
        QVERIFY(label->wordWrap());

        // Any number of lines: a long text takes more height at the frame's width than one line.
        label->setText(QString("word ").repeated(40));
        // Forty repeats of "word " cannot fit in two lines at 100 px, so a larger height shows
        // that wrapping uses as many lines as the text needs.
        QVERIFY(label->heightForWidth(100) > 2 * label->fontMetrics().height());

        // Sizes are whole pixels: a fractional size rounds.
        std::unique_ptr<QLabel> fractional(MyControl::createLabelWithFrame({}, 12.5, "x", Qt::black));
        // 12.5 rounds to 13, and with no parent given the label has none.
        QCOMPARE(fractional->font().pixelSize(), 13);
        QCOMPARE(fractional->parentWidget(), nullptr);
    }

    void labelFactoryShowsServerTextAsIs()
    {
        std::unique_ptr<QLabel> label(MyControl::createLabelWithFrame({0, 0, 200, 20}, 12, "<b>1 &lt; 2</b>", Qt::black));
        // Markup from the server must show as literal characters, so the label is forced to plain
        // text and the text is kept unchanged.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), "<b>1 &lt; 2</b>");
    }

    void labelFactoryWithUnusableFontSize_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::newRow("zero") << qreal(0);
        QTest::newRow("negative") << qreal(-3);
        QTest::newRow("NaN") << std::numeric_limits<qreal>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<qreal>::infinity();
    }
    void labelFactoryWithUnusableFontSize()
    {
        QFETCH(qreal, size);
        std::unique_ptr<QLabel> label(MyControl::createLabelWithFrame({0, 0, 10, 10}, size, "x", Qt::black));
        // Zero, negative, NaN and infinite sizes leave the label at the application font's point
        // size.
        QCOMPARE(label->font().pointSizeF(), QApplication::font().pointSizeF());
    }

    // Colours written into style sheets must paint exactly the colour named.
    void styleSheetColorPaintsTheColour_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::newRow("accent") << Palette::accent;
        QTest::newRow("secondary text") << Palette::secondaryText;
        // Distinct low and high channels catch a swapped channel or a colour rounded by one.
        QTest::newRow("extremes") << QColor(0, 255, 1);
    }
    void styleSheetColorPaintsTheColour()
    {
        QFETCH(QColor, color);
        QPushButton button;
        button.setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: none; }").arg(Palette::styleSheetColor(color)));
        button.resize(40, 20);
        // grab() renders the button off screen. The pixel at (20, 10) is the centre of the 40×20
        // button, away from any edge effects.
        QCOMPARE(button.grab().toImage().pixelColor(20, 10), color);
    }

    void accentButton()
    {
        QPushButton button(QStringLiteral("全部商品"));
        button.setStyleSheet(Palette::accentButtonStyleSheet(22));
        button.resize(200, 44);
        const QImage image = button.grab().toImage();
        // The sample is taken near the left edge, halfway up the 44 px button, and must be the
        // accent colour exactly.
        QCOMPARE(image.pixelColor(12, 22), Palette::accent);
        // The style sheet font only reaches font() after polishing, so the pixel size is read
        // after ensurePolished().
        button.ensurePolished();
        QCOMPARE(button.font().pixelSize(), 16);
        // Size 0 is raised to 1 pixel instead of giving an unusable font.
        QCOMPARE(Palette::systemFont(0).pixelSize(), 1);
        QVERIFY(Palette::boldSystemFont(Palette::bodyFontSize).bold());
    }

    void imageWithColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("opaque") << QColor(232, 232, 232) << QColor(232, 232, 232);
        QTest::newRow("translucent") << QColor(255, 0, 0, 128) << QColor(255, 0, 0, 128);
        QTest::newRow("transparent") << QColor(Qt::transparent) << QColor(0, 0, 0, 0);
        QTest::newRow("invalid") << QColor() << QColor(0, 0, 0, 0);
    }
    void imageWithColor()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, expected);
        const QImage image = Toolbox::imageWithColor(color);
        // Every colour gives a 1×1 image with an alpha channel, so translucent colours keep their
        // alpha.
        QCOMPARE(image.size(), QSize(1, 1));
        QVERIFY(image.hasAlphaChannel());
        // An invalid colour comes back as transparent black, the same as Qt::transparent.
        QCOMPARE(image.pixelColor(0, 0), expected);
    }
};

// Creates the test runner for this class.
ZOV_TEST_MAIN(TestHelpers)
#include "tst_Helpers.moc"
