// Stored values that no settings window writes, through the real main window: background
// pictures that claim gigantic sizes, files that are no picture at all, and a settings file the
// program cannot read. The window must come up, resize, and keep its own picture.
#include "app/mainlayout.h"
#include "app/mainwindow.h"
#include "testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

const QSize designedPx(877, 528);

long maxRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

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
    const quint32 crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(png.constData() + ihdr), 4 + 13));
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
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/zero");
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        env->settings->save(QStringLiteral("softpic"), path);

        const long before = maxRssMiB();
        show();
        QVERIFY(main->isVisible());
        const QRect designedImage = MainLayout::toPixels(QRectF(0, 0, 12735, 7920));
        const QSize builtIn = main->Image1->pixmap().size();
        QVERIFY(!builtIn.isEmpty());
        for (const QSize client : {designedPx, QSize(1000, 300), QSize(1400, 900)}) {
            QVERIFY(setClient(client));
            QCOMPARE(main->Image1->geometry(), designedImage);
            QCOMPARE(main->Image1->pixmap().size(), builtIn);
            QCOMPARE(main->titlename->geometry().width(), qRound(12255.0 / 13155.0 * client.width()));
        }
        QVERIFY2(maxRssMiB() - before < 200, qPrintable(QStringLiteral("peak grew by %1 MB").arg(maxRssMiB() - before)));
    }

    // A settings file the program may not read: the main window loads with every default.
    void unreadableSettingsFile()
    {
        const QString ini = env->path(QStringLiteral("cqcx.ini"));
        env->settings->save(QStringLiteral("softtitle"), QStringLiteral("存下的标题"));
        QVERIFY(QFile::setPermissions(ini, QFileDevice::Permissions()));
        if (QFile probe(ini); probe.open(QIODevice::ReadOnly))
            QSKIP("this user (root) reads a file of mode 000");
        env->shell.reset();
        env->settings = std::make_unique<SettingsStore>(ini);
        env->shell = std::make_unique<Shell>(env->desktop, *env->settings, env->random);
        show();
        QVERIFY(main->isVisible());
        QCOMPARE(main->titlename->text(), QStringLiteral("通用随机抽签程序"));
        QCOMPARE(main->xm->font().pointSizeF(), 60.0);
    }
};

QTEST_MAIN(TestBadSettings)
#include "tst_badsettings.moc"
