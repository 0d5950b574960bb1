#include "support/TestMain.h"
#include "support/ScreenFixture.h"

#include "LoopbackImageServer.h"
#include "platform/foundation/ImageLoader.h"
#include "platform/ui/BakedPicture.h"
#include "platform/ui/ImageView.h"

#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QSignalSpy>

namespace {
QColor pixelAt(QWidget &widget, QPoint point)
{
    return widget.grab().toImage().pixelColor(point);
}

// Reply held until released, so a test can look at the view while the picture is on its way.
LoopbackImageServer::Reply heldPng(int width, int height)
{
    LoopbackImageServer::Reply reply{200, "image/png", LoopbackImageServer::png(width, height)};
    reply.held = true;
    return reply;
}

// Waits for the shared loader to finish `url`: a second request joins the view's and completes
// right after it. False when it did not finish in time.
} // namespace

class TestImageView : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_resources;
    LoopbackImageServer m_server;

private slots:
    void initTestCase()
    {
        // Named pictures come from compiled resources: build a small resource file the same way.
        QDir(m_resources.path()).mkpath("images");
        QFile svg(m_resources.filePath("images/test-back.svg"));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12'>"
                  "<rect width='24' height='12' fill='#00ff00'/></svg>");
        svg.close();
        QVERIFY(QImage::fromData(LoopbackImageServer::png(6, 4)).save(m_resources.filePath("images/png_only.png")));
        // A small picture baked at build time: its pixels (blue) differ from its vector (green), so
        // a test sees which of the two was shown.
        QFile bakedSvg(m_resources.filePath("images/baked.svg"));
        QVERIFY(bakedSvg.open(QIODevice::WriteOnly));
        bakedSvg.write("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                       "<rect width='20' height='10' fill='#00ff00'/></svg>");
        bakedSvg.close();
        for (const int scale : {1, 2}) {
            QImage pixels(QSize(20, 10) * scale, QImage::Format_ARGB32_Premultiplied);
            pixels.fill(Qt::blue);
            pixels.setDevicePixelRatio(scale);
            QFile baked(m_resources.filePath(scale == 1 ? "images/baked.pixels" : "images/baked@2x.pixels"));
            QVERIFY(baked.open(QIODevice::WriteOnly));
            baked.write(BakedPicture::encode(pixels));
        }
        QFile qrc(m_resources.filePath("test.qrc"));
        QVERIFY(qrc.open(QIODevice::WriteOnly));
        qrc.write("<RCC><qresource prefix='/'><file>images/test-back.svg</file>"
                  "<file>images/png_only.png</file><file>images/baked.svg</file>"
                  "<file>images/baked.pixels</file><file>images/baked@2x.pixels</file></qresource></RCC>");
        qrc.close();
        const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/rcc";
        if (!QFile::exists(rcc))
            QSKIP("rcc is not installed");
        QProcess process;
        process.setWorkingDirectory(m_resources.path());
        process.start(rcc, {"--binary", "-o", "test.rcc", "test.qrc"});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QResource::registerResource(m_resources.filePath("test.rcc")));
    }

    void namedPictures()
    {
        ImageView view;
        view.resize(40, 40);
        view.setImageNamed("test-back");
        QCOMPARE(view.image().size(), QSize(24, 12));
        QCOMPARE(view.image().pixelColor(3, 3), QColor(0, 255, 0));
        view.setImageNamed("png_only"); // no SVG of that name: the PNG
        QCOMPARE(view.image().size(), QSize(6, 4));
        view.setImageNamed("no-such-picture");
        QVERIFY(view.image().isNull());
        view.grab(); // paints nothing, without failing
        QVERIFY(ImageView::imageNamed("test-back", 2.0).size() == QSize(48, 24));
    }

    // A named picture is drawn once for each name, size and pixel ratio, and the same image is
    // handed out again; another size or ratio is a drawing of its own.
    void namedPicturesAreDrawnOncePerSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("svg, own size") << "test-back" << QSize() << 1.0 << QSize(24, 12);
        QTest::newRow("svg, tile size") << "test-back" << QSize(100, 100) << 1.0 << QSize(100, 100);
        QTest::newRow("svg, other size") << "test-back" << QSize(50, 30) << 1.0 << QSize(50, 30);
        QTest::newRow("svg, tile size, dense screen") << "test-back" << QSize(100, 100) << 2.0 << QSize(200, 200);
        QTest::newRow("png, stretched") << "png_only" << QSize(12, 12) << 1.0 << QSize(12, 12);
    }
    void namedPicturesAreDrawnOncePerSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        const QImage first = ImageView::imageNamed(name, size, ratio);
        QCOMPARE(first.size(), pixels);
        QCOMPARE(first.devicePixelRatio(), ratio);
        QCOMPARE(ImageView::imageNamed(name, size, ratio).cacheKey(), first.cacheKey());
        // Every other row's drawing is another image.
        const QList<std::tuple<QSize, qreal>> others{{QSize(), 1.0}, {QSize(100, 100), 1.0}, {QSize(50, 30), 1.0},
                                                     {QSize(100, 100), 2.0}, {QSize(12, 12), 1.0}};
        for (const auto &[otherSize, otherRatio] : others)
            if (otherSize != size || otherRatio != ratio)
                QVERIFY(ImageView::imageNamed(name, otherSize, otherRatio).cacheKey() != first.cacheKey());
        QCOMPARE(first.pixelColor(first.width() / 2, first.height() / 2),
                 name == "png_only" ? QColor(Qt::red) : QColor(0, 255, 0));
        QVERIFY(ImageView::imageNamed("no-such-picture", size, ratio).isNull());
    }

    // A baked picture is shown from its pixels at the ratios it was baked at and at any size its
    // sharper set covers; beyond that, or at a ratio it does not cover, it is drawn from its vector.
    void bakedPicturesAreUsedWhereTheyAreSharpEnough_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("baked");
        QTest::newRow("own size") << QSize() << 1.0 << QSize(20, 10) << true;
        QTest::newRow("own size, dense screen") << QSize() << 2.0 << QSize(40, 20) << true;
        QTest::newRow("own size, 1.5") << QSize() << 1.5 << QSize(30, 15) << true;
        QTest::newRow("stretched within the sharper set") << QSize(36, 18) << 1.0 << QSize(36, 18) << true;
        QTest::newRow("larger than the sharper set") << QSize(50, 10) << 1.0 << QSize(50, 10) << false;
        QTest::newRow("own size, three pixels a point") << QSize() << 3.0 << QSize(60, 30) << false;
    }
    void bakedPicturesAreUsedWhereTheyAreSharpEnough()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        QFETCH(bool, baked);
        const QImage image = ImageView::imageNamed("baked", size, ratio);
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.devicePixelRatio(), ratio);
        QCOMPARE(image.pixelColor(pixels.width() / 2, pixels.height() / 2),
                 baked ? QColor(Qt::blue) : QColor(0, 255, 0));
    }

    // The baked layout is read back exactly, and anything that is not a whole picture is refused.
    void bakedPictureLayout_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("valid");
        QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(10, 20, 30, 255));
        image.setPixelColor(2, 1, QColor(0, 0, 0, 0));
        image.setDevicePixelRatio(2);
        const QByteArray good = BakedPicture::encode(image);
        QTest::newRow("whole") << good << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("header only") << good.left(BakedPicture::headerSize) << false;
        QTest::newRow("one byte short") << good.chopped(1) << false;
        QTest::newRow("one byte long") << good + '\0' << false;
        QByteArray tag = good;
        tag[0] = 'X';
        QTest::newRow("another tag") << tag << false;
        QByteArray huge = good;
        qToLittleEndian<quint32>(0x40000000u, huge.data() + 8); // width * height would overflow 32 bits
        QTest::newRow("huge width") << huge << false;
        QByteArray noRatio = good;
        qToLittleEndian<quint32>(0u, noRatio.data() + 16);
        QTest::newRow("no pixel ratio") << noRatio << false;
    }
    void bakedPictureLayout()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, valid);
        const QImage image = BakedPicture::decode(data);
        QCOMPARE(!image.isNull(), valid);
        if (!valid)
            return;
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.pixelColor(0, 0), QColor(10, 20, 30, 255));
        QCOMPARE(image.pixelColor(2, 1).alpha(), 0);
    }

    // Views showing the same placeholder share one image, and a view stretching it paints it whole.
    void aPlaceholderIsShared()
    {
        ImageView a, b;
        a.resize(100, 100);
        b.resize(100, 100);
        a.setImageWithURL(m_server.url("/a.png"), "test-back");
        b.setImageNamed("test-back");
        QCOMPARE(a.image().cacheKey(), b.image().cacheKey());
        const QImage painted = b.grab().toImage();
        QCOMPARE(painted.pixelColor(1, 1), QColor(0, 255, 0));
        QCOMPARE(painted.pixelColor(98, 98), QColor(0, 255, 0));
        QVERIFY(TestSupport::waitForImage(m_server.url("/a.png"))); // nothing left in flight for the next test
    }

    void placeholderShowsUntilThePictureArrives()
    {
        m_server.setReply("/goods.png", heldPng(30, 20));
        ImageView view;
        view.setImageWithURL(m_server.url("/goods.png"), "test-back");
        QCOMPARE(view.image().size(), QSize(24, 12));
        ZOV_TRY_COMPARE(m_server.hits("/goods.png"), 1);
        m_server.release("/goods.png");
        ZOV_TRY_COMPARE(view.image().size(), QSize(30, 20));
        QCOMPARE(view.imageURL(), m_server.url("/goods.png"));
    }

    void aLaterPictureWinsOverAnEarlierLoad()
    {
        m_server.setReply("/first.png", heldPng(11, 11));
        m_server.setReply("/second.png", heldPng(22, 22));
        ImageView view;
        view.setImageWithURL(m_server.url("/first.png"), "test-back");
        view.setImageWithURL(m_server.url("/second.png"), "test-back");
        ZOV_TRY_COMPARE(m_server.hits("/second.png"), 1);
        m_server.release("/second.png");
        ZOV_TRY_COMPARE(view.image().size(), QSize(22, 22));
        m_server.release("/first.png");
        QVERIFY(TestSupport::waitForImage(m_server.url("/first.png")));
        QCOMPARE(view.image().size(), QSize(22, 22));

        // A named picture set directly wins too.
        m_server.setReply("/third.png", heldPng(33, 33));
        view.setImageWithURL(m_server.url("/third.png"));
        view.setImageNamed("png_only");
        ZOV_TRY_COMPARE(m_server.hits("/third.png"), 1);
        m_server.release("/third.png");
        QVERIFY(TestSupport::waitForImage(m_server.url("/third.png")));
        QCOMPARE(view.image().size(), QSize(6, 4));
    }

    void aFailedLoadLeavesThePlaceholder()
    {
        ImageView view;
        view.setImageWithURL(m_server.url("/missing.png"), "test-back");
        QVERIFY(TestSupport::waitForImage(m_server.url("/missing.png")));
        QCOMPARE(view.image().size(), QSize(24, 12));
    }

    void contentModes_data()
    {
        QTest::addColumn<ImageView::ContentMode>("mode");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("colour");
        // A 40x40 picture, its top 10 rows red and the rest blue, in a 100x50 view.
        using M = ImageView::ContentMode;
        QTest::newRow("fill: stretched, top row visible") << M::ScaleToFill << QPoint(50, 5) << "red";
        QTest::newRow("fill: reaches the corners") << M::ScaleToFill << QPoint(2, 47) << "blue";
        QTest::newRow("aspect fill: top row cut off") << M::ScaleAspectFill << QPoint(50, 5) << "blue";
        QTest::newRow("aspect fill: reaches the sides") << M::ScaleAspectFill << QPoint(2, 25) << "blue";
        QTest::newRow("aspect fit: whole picture") << M::ScaleAspectFit << QPoint(50, 3) << "red";
        QTest::newRow("aspect fit: empty sides") << M::ScaleAspectFit << QPoint(10, 25) << "none";
    }
    void contentModes()
    {
        QFETCH(ImageView::ContentMode, mode);
        QFETCH(QPoint, point);
        QFETCH(QString, colour);
        QImage picture(40, 40, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x)
                picture.setPixelColor(x, y, Qt::red);
        ImageView view;
        view.resize(100, 50);
        view.setImage(picture);
        view.setContentMode(mode);
        const QColor seen = pixelAt(view, point);
        const QString name = seen == QColor(Qt::red) ? "red" : seen == QColor(Qt::blue) ? "blue" : "none";
        QCOMPARE(name, colour);
    }

    void tapsOnlyWhenInteractionIsEnabled()
    {
        QWidget window;
        window.resize(100, 100);
        auto *view = new ImageView(&window);
        view->setGeometry(10, 10, 50, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(view, &ImageView::clicked);
        // Not interactive: a tap belongs to what is underneath.
        QCOMPARE(window.childAt(30, 30), nullptr);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicked.size(), 0);

        view->setUserInteractionEnabled(true);
        QCOMPARE(window.childAt(30, 30), view);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicked.size(), 1);
        // Pressed inside, released outside: no tap.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(80, 80));
        QCOMPARE(clicked.size(), 1);
    }
};

ZOV_TEST_MAIN(TestImageView)
#include "tst_ImageView.moc"
