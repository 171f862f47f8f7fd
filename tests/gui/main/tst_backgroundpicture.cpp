#include "gui/main/backgroundpicture.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeJpeg(const QString& path, const QSize& size, QColor colour = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "JPEG", 80));
}

} // namespace

// The background picture: any JPEG within bounded memory, and decoded only when its file changed.
class TestBackgroundPicture final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_savedLimit = 0;

private Q_SLOTS:
    void init() { m_savedLimit = QImageReader::allocationLimit(); }
    void cleanup() { QImageReader::setAllocationLimit(m_savedLimit); }

    // A photo over the allocation limit of a whole decoding (as a 9000 × 6000 photo is over Qt's
    // 128 MB) is decoded at the size it is shown at.
    void photoOverTheLimitIsDecodedScaled()
    {
        const QString path = m_dir.filePath(QStringLiteral("big.jpg"));
        writeJpeg(path, QSize(3000, 2000));
        QImageReader::setAllocationLimit(8); // MB; the whole picture needs 24
        QImage whole;
        QVERIFY(!whole.load(path));

        BackgroundPicture picture;
        QCOMPARE(picture.load(path, QSize(1280, 800)), BackgroundPicture::Outcome::Read);
        QCOMPARE(picture.pixmap().size(), QSize(1280, 800));
    }

    void smallPictureKeepsItsSize()
    {
        const QString path = m_dir.filePath(QStringLiteral("small.jpg"));
        writeJpeg(path, QSize(300, 200));
        BackgroundPicture picture;
        QCOMPARE(picture.load(path, QSize(1280, 800)), BackgroundPicture::Outcome::Read);
        QCOMPARE(picture.pixmap().size(), QSize(300, 200));
        // A larger bound does not make a small picture read again.
        QCOMPARE(picture.load(path, QSize(2560, 1600)), BackgroundPicture::Outcome::Unchanged);
    }

    // Every resize looks at the file; only another file or a change of it is decoded again.
    void decodedAgainOnlyWhenTheFileChanged()
    {
        const QString path = m_dir.filePath(QStringLiteral("photo.jpg"));
        const QString other = m_dir.filePath(QStringLiteral("other.jpg"));
        writeJpeg(path, QSize(1600, 1000));
        writeJpeg(other, QSize(640, 480), Qt::red);
        BackgroundPicture picture;
        QCOMPARE(picture.load(path, QSize(800, 600)), BackgroundPicture::Outcome::Read);
        const qint64 first = picture.pixmap().cacheKey();
        QCOMPARE(picture.load(path, QSize(800, 600)), BackgroundPicture::Outcome::Unchanged);
        QCOMPARE(picture.pixmap().cacheKey(), first);

        // Shown larger than it was decoded for: read again, with room for the window to grow
        // on (here the whole picture); growing within that room reads nothing.
        QCOMPARE(picture.load(path, QSize(1000, 700)), BackgroundPicture::Outcome::Read);
        QCOMPARE(picture.pixmap().size(), QSize(1500, 1000));
        QCOMPARE(picture.load(path, QSize(1200, 900)), BackgroundPicture::Outcome::Unchanged);

        // Replaced by another picture under the same name.
        QVERIFY(QFile::remove(path));
        writeJpeg(path, QSize(400, 300), Qt::yellow);
        QCOMPARE(picture.load(path, QSize(1200, 900)), BackgroundPicture::Outcome::Read);
        QCOMPARE(picture.pixmap().size(), QSize(400, 300));

        QCOMPARE(picture.load(other, QSize(1200, 900)), BackgroundPicture::Outcome::Read);
        QCOMPARE(picture.pixmap().size(), QSize(640, 480));
    }

    void unreadableFileFails_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("not a picture at all");
        QTest::newRow("cut short") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    }
    void unreadableFileFails()
    {
        QFETCH(QByteArray, content);
        const QString good = m_dir.filePath(QStringLiteral("good.jpg"));
        const QString bad = m_dir.filePath(QStringLiteral("bad.jpg"));
        writeJpeg(good, QSize(200, 100));
        QFile::remove(bad);
        if (!content.isEmpty()) {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        BackgroundPicture picture;
        QCOMPARE(picture.load(good, QSize(800, 600)), BackgroundPicture::Outcome::Read);
        QCOMPARE(picture.load(bad, QSize(800, 600)), BackgroundPicture::Outcome::Failed);
        QCOMPARE(picture.load(bad, QSize(800, 600)), BackgroundPicture::Outcome::Failed);
        // The last picture read is still there for whoever shows it, and stands for its file.
        QCOMPARE(picture.pixmap().size(), QSize(200, 100));
        QVERIFY(picture.load(good, QSize(800, 600)) != BackgroundPicture::Outcome::Failed);
        QCOMPARE(picture.pixmap().size(), QSize(200, 100));
    }
};

QTEST_MAIN(TestBackgroundPicture)
#include "tst_backgroundpicture.moc"
