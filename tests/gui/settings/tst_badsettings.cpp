// Stored values that no settings window writes, through the real main window: background
// pictures that claim gigantic sizes, files that are no picture at all, and a settings file the
// program cannot read. The window must come up, resize, and keep its own picture.
#include "gui/main/mainlayout.h"
#include "gui/main/mainwindow.h"
#include "gui/names/privilegedwindow.h"
#include "systemprobe.h"
#include "testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <zlib.h>

namespace {

const QSize designedPx(877, 528);

QByteArray smallPicture(const char* format)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void put32be(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// A sound little PNG whose header says width × height; the header's checksum is made to match.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = smallPicture("PNG");
    const qsizetype ihdr = png.indexOf("IHDR");
    put32be(png, ihdr + 4, width);
    put32be(png, ihdr + 8, height);
    const quint32 crc =
        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + ihdr), 4 + 13));
    put32be(png, ihdr + 4 + 13, crc);
    return png;
}

// A sound little JPEG whose frame header says width × height.
QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QByteArray jpg = smallPicture("JPG");
    qsizetype sof = jpg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        sof = jpg.indexOf(QByteArray("\xFF\xC2", 2));
    if (sof < 0)
        return {};
    jpg[sof + 5] = char(height >> 8);
    jpg[sof + 6] = char(height & 0xFF);
    jpg[sof + 7] = char(width >> 8);
    jpg[sof + 8] = char(width & 0xFF);
    return jpg;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestBadSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    MainWindow* main = nullptr;
    QSize frameExtra;

    MainWindow* show()
    {
        main = env->shell->showMain();
        if (!QTest::qWaitForWindowExposed(main))
            qWarning("main window not exposed");
        frameExtra = main->size() - main->client()->size();
        return main;
    }
    bool setClient(QSize px)
    {
        main->resize(px + frameExtra);
        return QTest::qWaitFor([&] { return main->client()->size() == px; }, 2000);
    }

private Q_SLOTS:
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        env->desktop.verifyDone();
        QCOMPARE(env->desktop.messageTexts(), QStringList{});
        env.reset();
        main = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // softpic names something that is no usable picture: the image area keeps the program's own
    // picture in its designed place through load and resizes, and nothing is decoded into
    // gigabytes on the way.
    void unusablePicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("PNG 声称 60000×60000") << "png";
        QTest::newRow("JPEG 声称 60000×60000") << "jpeg";
        QTest::newRow("2 GB 的稀疏文件") << "sparse";
        QTest::newRow("命名管道") << "fifo";
        QTest::newRow("设备文件") << "device";
        QTest::newRow("文件夹") << "folder";
    }
    void unusablePicture()
    {
        QFETCH(QString, kind);
        QString path = env->path(QStringLiteral("背景.jpg"));
        if (kind == QLatin1String("png")) {
            path = env->path(QStringLiteral("背景.png"));
            QVERIFY(write(path, pngClaiming(60000, 60000)));
        } else if (kind == QLatin1String("jpeg")) {
            QVERIFY(write(path, jpegClaiming(60000, 60000)));
        } else if (kind == QLatin1String("sparse")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(2ll << 30));
        } else if (kind == QLatin1String("fifo")) {
            if (!SystemProbe::hasFifos())
                QSKIP("this system has no named pipes in its file tree");
            QVERIFY(SystemProbe::makeFifo(path));
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/zero");
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        env->settings->save(QStringLiteral("softpic"), path);

        const long before = SystemProbe::peakMemoryMiB();
        show();
        QVERIFY(main->isVisible());
        const QRect designedImage = Design::pixels(QRectF(0, 0, 12735, 7920));
        const QSize builtIn = main->backgroundImage->pixmap().size();
        QVERIFY(!builtIn.isEmpty());
        for (const QSize client : {designedPx, QSize(1000, 300), QSize(1400, 900)}) {
            QVERIFY(setClient(client));
            QCOMPARE(main->backgroundImage->geometry(), designedImage);
            QCOMPARE(main->backgroundImage->pixmap().size(), builtIn);
            QCOMPARE(main->titleLabel->geometry().width(), qRound(12255.0 / 13155.0 * client.width()));
        }
        QVERIFY2(SystemProbe::peakMemoryMiB() - before < 200,
                 qPrintable(QStringLiteral("peak grew by %1 MB").arg(SystemProbe::peakMemoryMiB() - before)));
    }

    // Values no settings window writes but a hand-edited file can hold: the window loads,
    // falls back to the default where a font cannot be applied, and resizes with what it took.
    void absurdFontsThroughResize_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("points"); // the title's size at the designed client size
        const QString mega(1 << 20, QChar(0x6977));
        QTest::newRow("1 MB 的字体文本") << mega << 38.0;
        QTest::newRow("1 MB 的字体名") << mega + QStringLiteral(",常规,38,0") << 38.0;
        QTest::newRow("字号 1e9") << "楷体,常规,1e9,0" << 38.0;
        QTest::newRow("字号 nan") << "楷体,常规,nan,0" << 38.0;
        QTest::newRow("字号 -5") << "楷体,常规,-5,0" << 38.0;
        QTest::newRow("颜色超出范围") << "楷体,常规,38,99999999999" << 38.0;
        QTest::newRow("颜色不是数字") << "楷体,常规,38,红" << 38.0;
        QTest::newRow("最大的字号") << "楷体,常规,2048,0" << 2048.0;
        QTest::newRow("极小的字号") << "楷体,常规,0.01,0" << 0.01;
    }
    void absurdFontsThroughResize()
    {
        QFETCH(QString, value);
        QFETCH(double, points);
#if defined(__SANITIZE_ADDRESS__)
        // Qt's INI writer grows its buffer a few bytes at a time; the sanitizer's realloc copies
        // on every growth, which turns one 1 MB save into minutes. The plain build runs these rows.
        if (value.size() > 65536)
            QSKIP("a 1 MB value takes minutes to save under AddressSanitizer");
#endif
        env->settings->save(QStringLiteral("titlefont"), value);
        env->settings->save(QStringLiteral("softtitle"), QStringLiteral("年会抽奖"));
        show();
        QVERIFY(main->isVisible());
        QCOMPARE(main->titleLabel->text(), QStringLiteral("年会抽奖"));
        QVERIFY(setClient(designedPx));
        QVERIFY(qAbs(main->titleLabel->font().pointSizeF() - points) < 0.01);
        for (const QSize client : {QSize(1400, 900), QSize(300, 200), designedPx}) {
            QVERIFY(setClient(client));
            QVERIFY(main->titleLabel->font().pointSizeF() > 0);
            QCOMPARE(main->titleLabel->geometry().width(), qRound(12255.0 / 13155.0 * client.width()));
        }
        // The picture of the whole window is drawn with it.
        QVERIFY(!main->grab().isNull());
        // The other fonts were not taken down with it.
        QCOMPARE(main->nameDisplay->font().pointSizeF(), 60.0);
    }

    // A settings folder that cannot be written: each confirmation says so once, by file name,
    // and what was confirmed holds for the rest of the run.
    void unwritableFolderToldOncePerConfirmation()
    {
        {
            QFile blocker(env->path(QStringLiteral("blocked")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString ini = env->path(QStringLiteral("blocked/cqcx.ini"));
        env->shell.reset();
        env->settings = std::make_unique<SettingsStore>(ini);
        env->shell = std::make_unique<Shell>(env->desktop, *env->settings, env->random);
        show();
        main->onKeyDown(Qt::Key_M);
        auto* privileged = qobject_cast<PrivilegedWindow*>(env->shell->findWindow(WindowKey::Privileged));
        QVERIFY(privileged);
        privileged->presetListEdit->setPlainText(QStringLiteral("一组:张华"));
        privileged->okButton->click();
        QCOMPARE(env->desktop.messages.size(), 1);
        QVERIFY(env->desktop.messages[0].text.contains(ini));
        QCOMPARE(env->settings->read(QStringLiteral("cxmd")), QStringLiteral("一组:张华"));
        QCOMPARE(env->shell->drawState().PresetCount, 1);
        env->desktop.messages.clear();
        if (QWidget* w = env->shell->findWindow(WindowKey::Privileged))
            w->close();
    }

    // A settings file the program may not read: the main window loads with every default.
    void unreadableSettingsFile()
    {
        const QString ini = env->path(QStringLiteral("cqcx.ini"));
#ifdef Q_OS_WIN
        QSKIP("Windows keeps who may read a file in its access lists, not in a mode");
#endif
        env->settings->save(QStringLiteral("softtitle"), QStringLiteral("存下的标题"));
        QVERIFY(QFile::setPermissions(ini, QFileDevice::Permissions()));
        if (QFile probe(ini); probe.open(QIODevice::ReadOnly))
            QSKIP("this user (root) reads a file of mode 000");
        env->shell.reset();
        env->settings = std::make_unique<SettingsStore>(ini);
        env->shell = std::make_unique<Shell>(env->desktop, *env->settings, env->random);
        show();
        QVERIFY(main->isVisible());
        QCOMPARE(main->titleLabel->text(), QStringLiteral("通用随机抽签程序"));
        QCOMPARE(main->nameDisplay->font().pointSizeF(), 60.0);
    }
};

QTEST_MAIN(TestBadSettings)
#include "tst_badsettings.moc"
