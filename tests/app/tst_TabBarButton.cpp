#include "support/TestMain.h"

#include "BuildConfig.h"
#include "app/MainViewController.h"
#include "app/TabBarButton.h"
#include "core/Config.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <memory>

namespace {
// The toolkit's SVG readers this process has loaded (the icon engine and the image plugin).
QStringList loadedSvgPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        for (const char *plugin : {"libqsvgicon.so", "libqsvg.so"})
            if (line.endsWith(QByteArray("/") + plugin) && !found.contains(QLatin1String(plugin)))
                found << QLatin1String(plugin);
    return found;
}

// How far a pixel is from a colour: the largest difference of its channels.
int distance(const QColor &a, const QColor &b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// How much of `ink` a pixel over white holds (0 to 1), or -1 when it is no blend of the two.
double inkCoverage(const QColor &pixel, const QColor &ink)
{
    const double fromWhite = 255 - qMin(ink.red(), qMin(ink.green(), ink.blue()));
    const int channel = ink.red() <= ink.green() && ink.red() <= ink.blue() ? 0 : ink.green() <= ink.blue() ? 1 : 2;
    const int values[] = {pixel.red(), pixel.green(), pixel.blue()};
    const double coverage = (255 - values[channel]) / fromWhite;
    const QColor blend = QColor::fromRgbF(1 - coverage * (1 - ink.redF()), 1 - coverage * (1 - ink.greenF()),
                                          1 - coverage * (1 - ink.blueF()));
    return coverage >= 0 && coverage <= 1.01 && distance(blend, pixel) <= 12 ? coverage : -1;
}

// A phone-wide bar's first button on a white bar.
struct BarFixture
{
    explicit BarFixture(const QString &title, TabBarButton::Glyph glyph = TabBarButton::Glyph::Cart)
    {
        bar.setAutoFillBackground(true);
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Window, Qt::white);
        bar.setPalette(palette);
        bar.resize(93, 49);
        button = new TabBarButton(glyph, title, 3, &bar);
        button->setGeometry(0, 0, 93, 49);
    }
    QImage shot() { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget bar;
    TabBarButton *button = nullptr;
};

QStringList keptPictures()
{
    return QDir(TabBarButton::pictureFolder()).entryList(QDir::Files);
}

void clearKeptPictures()
{
    QCoreApplication::processEvents(); // the writes earlier paints posted
    QDir(TabBarButton::pictureFolder()).removeRecursively();
}

// The kept picture's file: it is written by a call the paint posts.
QString oneKeptPicture()
{
    QCoreApplication::processEvents();
    const QStringList files = keptPictures();
    return files.size() == 1 ? QDir(TabBarButton::pictureFolder()).filePath(files.first()) : QString();
}
// Repaints the pixels of a kept 93 x 49 picture green, leaving its key as it is.
bool paintKeptPictureGreen(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    const qsizetype pixels = 93 * 49 * 4;
    if (data.size() <= pixels)
        return false;
    for (qsizetype i = data.size() - pixels; i < data.size(); i += 4)
        qToLittleEndian<quint32>(0xFF00FF00u, data.data() + i);
    return file.seek(0) && file.write(data) == data.size();
}
} // namespace

class TestTabBarButton : public QObject
{
    Q_OBJECT

private slots:
    // First, in a process that has drawn nothing yet: the tabs' first frame must not read SVG
    // pictures (their titles as SVG text cost more than the rest of the bar at start).
    void firstFrameOfTheTabsReadsNoSvg()
    {
        Config::currentConfig().setToken(QStringLiteral("token-1"));
        Config::currentConfig().setAppVersion(QString::fromLatin1(BuildConfig::appVersion));
        Window window;
        auto *main = new MainViewController;
        window.setRootViewController(main);
        window.makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(main->tabbarView());
        main->selectIndex(2);
        window.grab(); // every button painted, one of them selected
        QCOMPARE(loadedSvgPlugins(), QStringList());
    }

    void drawsGlyphAndTitleInItsStateColour_data()
    {
        QTest::addColumn<TabBarButton::Glyph>("glyph");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("solid"); // a point inside the glyph's lines, in the 49-unit square
        QTest::newRow("home: the door") << TabBarButton::Glyph::Home << "首页" << QPoint(24, 28);
        QTest::newRow("categories: a square's side") << TabBarButton::Glyph::Categories << "分类" << QPoint(12, 15);
        QTest::newRow("cart: a wheel") << TabBarButton::Glyph::Cart << "购物车" << QPoint(20, 32);
        QTest::newRow("member: the head") << TabBarButton::Glyph::Member << "我的" << QPoint(24, 10);
    }
    void drawsGlyphAndTitleInItsStateColour()
    {
        QFETCH(TabBarButton::Glyph, glyph);
        QFETCH(QString, title);
        QFETCH(QPoint, solid);
        // A phone-wide bar's button on a white bar: the square sits centred, at full height.
        BarFixture fixture(title, glyph);
        TabBarButton &button = *fixture.button;
        QWidget &bar = fixture.bar;
        QCOMPARE(button.title(), title);
        const QPoint offset((93 - TabBarButton::artSide) / 2, 0);

        for (const bool selected : {false, true}) {
            button.setSelected(selected);
            const QColor colour = selected ? TabBarButton::selectedColor() : TabBarButton::normalColor();
            const QImage shot = bar.grab().toImage();
            QCOMPARE(shot.size(), QSize(93, 49));
            QVERIFY2(distance(shot.pixelColor(solid + offset), colour) <= 8,
                     qPrintable(shot.pixelColor(solid + offset).name()));
            // The title, under the glyph: the state's colour over white, anti-aliased, and nothing else.
            int inked = 0;
            for (int y = 37; y < 49; ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const double coverage = inkCoverage(shot.pixelColor(x, y), colour);
                    QVERIFY2(coverage >= 0, qPrintable(QString("(%1, %2) %3").arg(x).arg(y).arg(shot.pixelColor(x, y).name())));
                    inked += coverage > 0.5;
                }
            QVERIFY2(inked >= 10, qPrintable(QString::number(inked)));
            // Nothing is drawn outside the square.
            for (const QPoint edge : {QPoint(0, 24), QPoint(92, 24), QPoint(offset.x() - 2, 30)})
                QCOMPARE(shot.pixelColor(edge), QColor(Qt::white));
        }
    }

    // A later start shows the picture the first one kept, without drawing it again.
    void aLaterButtonShowsTheKeptPicture()
    {
        clearKeptPictures();
        BarFixture first(QStringLiteral("购物车"));
        const QImage drawn = first.shot();
        const QString path = oneKeptPicture();
        QVERIFY(!path.isEmpty());

        // The kept picture looks as the drawn one (but for rounding where edges blend).
        {
            BarFixture copy(QStringLiteral("购物车"));
            const QImage copied = copy.shot();
            QCOMPARE(copied.size(), drawn.size());
            int worst = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    worst = qMax(worst, distance(drawn.pixelColor(x, y), copied.pixelColor(x, y)));
            QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
        }

        // Repaint the kept pixels green: a button that reads them shows green, one that draws does not.
        QVERIFY(paintKeptPictureGreen(path));

        BarFixture later(QStringLiteral("购物车"));
        QCOMPARE(later.shot().pixelColor(5, 5), QColor(Qt::green));
        // Another title or state is another picture: drawn, not taken from the kept one.
        BarFixture other(QStringLiteral("我的"));
        QCOMPARE(other.shot().pixelColor(5, 5), QColor(Qt::white));
        later.button->setSelected(true);
        QCOMPARE(later.shot().pixelColor(5, 5), QColor(Qt::white));
        later.button->setSelected(false);
        later.button->setText(QStringLiteral("分类"));
        QCOMPARE(later.shot().pixelColor(5, 5), QColor(Qt::white));
        QVERIFY(drawn != later.shot());
    }

    // Switching tabs back and forth shows each state's picture from the button, not from its file.
    void switchingStatesReadsNoFileAgain()
    {
        clearKeptPictures();
        BarFixture bar(QStringLiteral("购物车"));
        const QImage normal = bar.shot();
        QCoreApplication::processEvents(); // kept
        bar.button->setSelected(true);
        const QImage selected = bar.shot();
        QCoreApplication::processEvents();
        const QStringList files = keptPictures();
        QCOMPARE(files.size(), 2);
        for (const QString &file : files)
            QVERIFY(paintKeptPictureGreen(QDir(TabBarButton::pictureFolder()).filePath(file)));

        for (int round = 0; round < 2; ++round) {
            bar.button->setSelected(false);
            QCOMPARE(bar.shot(), normal);
            bar.button->setSelected(true);
            QCOMPARE(bar.shot(), selected);
        }
        // The files were read as pictures: a button of a later start shows them.
        BarFixture later(QStringLiteral("购物车"));
        QCOMPARE(later.shot().pixelColor(5, 5), QColor(Qt::green));
    }

    // A state left before its picture was kept gets it kept when it comes back.
    void aStateLeftBeforeKeepingIsKeptOnItsReturn()
    {
        clearKeptPictures();
        BarFixture bar(QStringLiteral("购物车"));
        bar.shot();
        bar.button->setSelected(true);
        bar.shot();
        QCoreApplication::processEvents();
        QCOMPARE(keptPictures().size(), 1);
        bar.button->setSelected(false);
        bar.shot();
        QCoreApplication::processEvents();
        QCOMPARE(keptPictures().size(), 2);
    }

    void aDamagedKeptPictureIsDrawnAgain_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("cut short") << 0;
        QTest::newRow("another key") << 1;
        QTest::newRow("empty") << 2;
        QTest::newRow("not a picture after the key") << 3;
    }
    void aDamagedKeptPictureIsDrawnAgain()
    {
        QFETCH(int, damage);
        clearKeptPictures();
        BarFixture first(QStringLiteral("首页"), TabBarButton::Glyph::Home);
        const QImage drawn = first.shot();
        const QString path = oneKeptPicture();
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        file.close();
        const qsizetype keyEnd = kept.indexOf('\n') + 1;
        QVERIFY(keyEnd > 0);
        QByteArray damaged;
        switch (damage) {
        case 0: damaged = kept.left(kept.size() - 4); break;
        case 1: damaged = "x" + kept; break;
        case 2: break;
        default: damaged = kept.left(keyEnd) + QByteArray(kept.size() - keyEnd, 'z'); break;
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();

        BarFixture later(QStringLiteral("首页"), TabBarButton::Glyph::Home);
        QCOMPARE(later.shot(), drawn);
        // And it is kept whole again for the next start.
        QCOMPARE(oneKeptPicture(), path);
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QVERIFY(again.readAll() == kept);
    }
};

ZOV_TEST_MAIN(TestTabBarButton)
#include "tst_TabBarButton.moc"
