#include "support/CodePictures.h"
#include "support/FakeCamera.h"
#include "support/TestMain.h"

#include "platform/ui/CameraPluginLoader.h"
#include "platform/ui/CameraView.h"
#include "platform/ui/CodeReader.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using TestSupport::CodeKind;
using TestSupport::codePicture;
using TestSupport::frameWith;

// The camera and the reading of codes, both of the camera plugin: real codes drawn by ZXing's
// writer read back, pictures without a code, and what happens where the plugin cannot be loaded.
class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        CameraPluginLoader::setPath({});
        CameraView::setFactory({});
    }

    void readsGeneratedCodes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");

        const auto row = [](const char *name, CodeKind kind, const QString &text, CodeReader::Format format,
                            QSize size) { QTest::newRow(name) << int(kind) << text << int(format) << size; };
        row("QR link", CodeKind::QRCode, QStringLiteral("http://www.zovmarket.example/product?id=1001&from=qr"),
            CodeReader::Format::QRCode, QSize(240, 240));
        row("QR Chinese text", CodeKind::QRCode, QStringLiteral("悦选坊 扫一扫"), CodeReader::Format::QRCode,
            QSize(200, 200));
        row("EAN-13", CodeKind::EAN13, QStringLiteral("6901234567892"), CodeReader::Format::EAN13, QSize(300, 120));
        row("EAN-8", CodeKind::EAN8, QStringLiteral("96385074"), CodeReader::Format::EAN8, QSize(220, 100));
        row("Code 128", CodeKind::Code128, QStringLiteral("ZOV-128 a/b"), CodeReader::Format::Code128,
            QSize(320, 100));
    }

    // Each kind read from a frame larger than the code, as a camera sees it, and from the part of
    // the frame the code lies in.
    void readsGeneratedCodes()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, format);
        QFETCH(QSize, size);
        const QImage code = codePicture(CodeKind(kind), text, size);
        QVERIFY(!code.isNull());
        const QImage frame = frameWith(code, QSize(640, 480), QPoint(150, 120));

        const std::optional<CodeReader::Code> whole = CodeReader::read(frame);
        QVERIFY(whole);
        QCOMPARE(whole->text, text);
        QCOMPARE(int(whole->format), format);

        const std::optional<CodeReader::Code> inside = CodeReader::read(frame, QRect(QPoint(140, 110), code.size() + QSize(20, 20)));
        QVERIFY(inside);
        QCOMPARE(inside->text, text);
    }

    // A code outside the region, or cut by its edge, is not read; a frame bigger than the reader's
    // limit is shrunk and still read.
    void readsOnlyInsideTheRegion()
    {
        const QImage code = codePicture(CodeKind::QRCode, QStringLiteral("corner"), QSize(160, 160));
        const QImage frame = frameWith(code, QSize(640, 480), QPoint(460, 300));
        QVERIFY(CodeReader::read(frame));
        QVERIFY(!CodeReader::read(frame, QRect(0, 0, 400, 300)));
        QVERIFY(!CodeReader::read(frame, QRect(0, 0, 530, 370)));
        QVERIFY(!CodeReader::read(frame, QRect(700, 500, 50, 50))); // outside the frame altogether

        const QImage big = codePicture(CodeKind::QRCode, QStringLiteral("big"), QSize(2000, 2000));
        QVERIFY(big.width() > CodeReader::maxSide);
        const std::optional<CodeReader::Code> shrunk = CodeReader::read(frameWith(big, QSize(2600, 2200), QPoint(300, 100)));
        QVERIFY(shrunk);
        QCOMPARE(shrunk->text, QStringLiteral("big"));
    }

    // Pictures without a code of the scanner's kinds read as nothing.
    void garbageReadsAsNothing()
    {
        QVERIFY(!CodeReader::read(QImage()));
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::black);
        QVERIFY(!CodeReader::read(one));

        QImage noise(320, 240, QImage::Format_RGB32);
        QRandomGenerator random(42);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.bounded(2) ? 0xff000000 : 0xffffffff);
        QVERIFY(!CodeReader::read(noise));

        QImage stripes(4000, 8, QImage::Format_Mono);
        for (int x = 0; x < stripes.width(); ++x)
            for (int y = 0; y < stripes.height(); ++y)
                stripes.setPixel(x, y, (x / 3) % 2);
        QVERIFY(!CodeReader::read(stripes));

        // A Data Matrix is a real code, but not one the shop's scanner reads.
        const QImage matrix = codePicture(CodeKind::DataMatrix, QStringLiteral("6901234567892"), QSize(200, 200));
        QVERIFY(!matrix.isNull());
        QVERIFY(!CodeReader::read(frameWith(matrix, QSize(400, 300), QPoint(100, 50))));
    }

    void frameRegion_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QRect>("region");

        QTest::newRow("same size") << QSize(375, 667) << QRect(50, 100, 275, 275) << QSize(375, 667)
                                   << QRect(50, 100, 275, 275);
        QTest::newRow("twice the pixels") << QSize(375, 667) << QRect(50, 100, 275, 275) << QSize(750, 1334)
                                          << QRect(100, 200, 550, 550);
        // 640 x 480 filling 375 x 667: scaled by 667/480, 257 points of each side cut off.
        QTest::newRow("landscape frame") << QSize(375, 667) << QRect(50, 100, 275, 275) << QSize(640, 480)
                                         << QRect(221, 71, 198, 199);
        QTest::newRow("area off the frame") << QSize(375, 667) << QRect(-100, 0, 50, 50) << QSize(375, 667) << QRect();
        QTest::newRow("empty frame") << QSize(375, 667) << QRect(50, 100, 275, 275) << QSize() << QRect();
        QTest::newRow("empty view") << QSize() << QRect(50, 100, 275, 275) << QSize(640, 480) << QRect();
    }

    void frameRegion()
    {
        QFETCH(QSize, viewSize);
        QFETCH(QRect, area);
        QFETCH(QSize, frameSize);
        QFETCH(QRect, region);
        QCOMPARE(CameraView::frameRegion(viewSize, area, frameSize), region);
    }

    // The plugin as built: it loads, it reads, and on a machine without a video input its
    // camera view says there is no camera and does nothing.
    void builtPluginLoads()
    {
        QVERIFY(QFileInfo::exists(CameraPluginLoader::builtPath()));
        QVERIFY(CameraPluginLoader::support());
        QWidget parent;
        std::unique_ptr<CameraView> camera(CameraView::create(&parent));
        QVERIFY(camera);
        if (camera->availability() == CameraView::Availability::Available)
            QSKIP("this machine has a camera");
        QCOMPARE(camera->availability(), CameraView::Availability::NoCamera);
        camera->start();
        QVERIFY(!camera->isActive());
        QSignalSpy failed(camera.get(), &CameraView::captureFailed);
        QSignalSpy captured(camera.get(), &CameraView::imageCaptured);
        camera->capture();
        QCOMPARE(failed.count(), 0); // never at once
        QVERIFY(failed.wait(2000));
        QCOMPARE(captured.count(), 0);
    }

    void pluginThatCannotLoad_data()
    {
        QTest::addColumn<QString>("content"); // empty: no file at all
        QTest::newRow("missing") << QString();
        QTest::newRow("not a library") << QStringLiteral("this is not a plugin");
    }

    // Without the plugin: one clear line in the log, a camera view without a camera, and no code
    // read; the built plugin is found again once its path is back.
    void pluginThatCannotLoad()
    {
        QFETCH(QString, content);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("libzovcamera.so"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content.toUtf8());
        }
        CameraPluginLoader::setPath(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^camera plugin .*%1.* - working without a "
                                                                             "camera and without code reading$")
                                                                  .arg(QRegularExpression::escape(path))));
        QWidget parent;
        std::unique_ptr<CameraView> camera(CameraView::create(&parent));
        QCOMPARE(camera->availability(), CameraView::Availability::NoCamera);
        QSignalSpy failed(camera.get(), &CameraView::captureFailed);
        camera->capture();
        QVERIFY(failed.wait(2000));

        const QImage code = codePicture(CodeKind::QRCode, QStringLiteral("not read"), QSize(200, 200));
        QVERIFY(!CodeReader::read(code)); // tried once per path: no second log line

        CameraPluginLoader::setPath({});
        QVERIFY(CodeReader::read(code));
    }

    // The factory of the tests stands in for the plugin, and an empty one gives the plugin back.
    void factoryReplacesThePlugin()
    {
        QWidget parent;
        {
            TestSupport::FakeCamera fake;
            CameraView *camera = CameraView::create(&parent);
            QVERIFY(camera == fake.view());
            QCOMPARE(camera->availability(), CameraView::Availability::Available);
            camera->start();
            QSignalSpy frames(camera, &CameraView::frameAvailable);
            QVERIFY(fake.view()->feed(QImage(4, 4, QImage::Format_RGB32)));
            QCOMPARE(frames.count(), 1);
        }
        CameraView *camera = CameraView::create(&parent);
        QVERIFY(!qobject_cast<TestSupport::FakeCameraView *>(camera));
    }
};

ZOV_TEST_MAIN(TestCamera)
#include "tst_Camera.moc"
