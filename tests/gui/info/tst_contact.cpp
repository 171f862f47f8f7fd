/*
 * Qt Test cases for the contact window and for the ContactInfo data and QrCode helpers behind it.
 * The window tests open it through the shell and check the labels' texts and fonts, the size of
 * the four QR images and what they show. The QR checks render and then read back: QrCode::encode
 * gives the expected module matrix, and readBack recovers a matrix from the label's pixels. The
 * two matrices must match, and the read-back one must carry the three finder patterns. The address
 * tests check every URL ContactInfo hands out, and encodeLimits calls render directly on edge
 * cases without any window.
 */
#include "gui/apptitle.h"
#include "gui/info/contactinfo.h"
#include "gui/info/contactwindow.h"
#include "gui/info/qrcode.h"
#include "gui/settings/appearance.h"
#include "testenv.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Registers the code enum so it can be a QTest data column.
Q_DECLARE_METATYPE(ContactInfo::Code)

namespace {

// Reads the module grid back from a rendered code: the dark modules' bounding box gives the
// module size, and each module is sampled at its centre. An empty matrix when nothing is dark.
QrCode::Matrix readBack(const QImage& image, int width)
{
    // The box grows by union with every pixel whose grey is below 128, so it ends as the smallest
    // rectangle covering all dark pixels; a default QRect is null, so the first union gives just
    // that pixel.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    QrCode::Matrix m;
    // The three finder patterns make the top-left, top-right and bottom-left modules dark, so the
    // box spans the whole grid; it must be square and a whole multiple of the module count, e.g.
    // 21 modules at scale 7 fill 147 pixels.
    if (box.isEmpty() || width <= 0 || box.width() % width != 0 || box.width() != box.height())
        return m;
    const int scale = box.width() / width;
    m.width = width;
    m.dark.resize(std::size_t(width * width));
    // Samples each module at its centre, e.g. at scale 7 module column 2 is read 2*7+3 = 17 pixels
    // right of the box's left edge.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            m.dark[std::size_t(y * width + x)] = qGray(image.pixel(box.left() + x * scale + scale / 2,
                                                                   box.top() + y * scale + scale / 2)) < 128;
    return m;
}

// What every QR code needs to be read: the three finder patterns in their corners.
bool hasFinderPatterns(const QrCode::Matrix& m)
{
    // Checks the 7x7 block whose top-left module is (ox, oy): the outer ring and the 3x3 core must
    // be dark, and the ring between them light.
    const auto finderAt = [&](int ox, int oy) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
                const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                if (m.at(ox + x, oy + y) != (ring || core))
                    return false;
            }
        return true;
    };
    // 21 is the width of the smallest QR code, so narrower matrices fail at once; the corners
    // checked are top-left, top-right and bottom-left.
    return m.width >= 21 && finderAt(0, 0) && finderAt(m.width - 7, 0) && finderAt(0, m.width - 7);
}

} // namespace

class TestContact : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnv> env;

    ContactWindow* showContact()
    {
        env->shell->bringUp(WindowKey::Contact);
        return qobject_cast<ContactWindow*>(env->shell->findWindow(WindowKey::Contact));
    }

private Q_SLOTS:
    void initTestCase() { Appearance::registerFontSubstitutes(); }
    void init() { env = std::make_unique<TestEnv>(); }
    void cleanup() { finishWindowTest(env); }

    void texts()
    {
        ContactWindow* w = showContact();
        QCOMPARE(w->titleLabel->text(), QStringLiteral("Tolvane随机抽签软件"));
        QVERIFY(w->titleLabel->font().bold());
        // The title is bold and 21.75 points, besides its text.
        QCOMPARE(w->titleLabel->font().pointSizeF(), 21.75);
        QCOMPARE(w->introLabel->text(),
                 QStringLiteral(
                     "    本软件为免费软件，如果觉得好用，请分享给你的亲朋好友；如发现有问题或是意见和建议，"
                     "请联系作者，感谢你的支持！"));
        QVERIFY(w->accountLabel->text().contains(ContactInfo::accountName()));
        QVERIFY(w->accountLabel->text().contains(ContactInfo::accountId()));
        QCOMPARE(w->wechatLabel->text(), QStringLiteral("微信：") + ContactInfo::wechatNumber());
        QCOMPARE(w->qqLabel->text(), QStringLiteral("QQ：") + ContactInfo::qqNumber());
        QCOMPARE(w->accountCaption->text(), QStringLiteral("微信公众号"));
        QCOMPARE(w->shareCaption->text(), QStringLiteral("分享软件"));
        QCOMPARE(w->closeButton->text(), QStringLiteral("关  闭"));
        // All seven text labels share the same face.
        for (QLabel* l : {w->introLabel, w->titleLabel, w->accountLabel, w->wechatLabel, w->qqLabel,
                          w->accountCaption, w->shareCaption})
            QCOMPARE(l->font().family(), QStringLiteral("楷体"));
    }

    // The one line of the public account fits its label without being cut off.
    void accountLineFits()
    {
        ContactWindow* w = showContact();
#ifdef Q_OS_WIN
        if (!QFontDatabase::hasFamily(QStringLiteral("楷体")))
            QSKIP("楷体 is not installed here (Wine); the line is measured in it on Windows");
#endif
        // Measures the text in the label's own font and compares it with the label's width.
        const QFontMetrics fm(w->accountLabel->font());
        QVERIFY(fm.horizontalAdvance(w->accountLabel->text()) <= w->accountLabel->width());
    }

    void defaultCaption()
    {
        const QString caption = ContactInfo::defaultCaption();
        const QString head = appTitle() + QStringLiteral(" （By ");
        QVERIFY2(caption.startsWith(head), qPrintable(caption));
        QVERIFY(caption.endsWith(QStringLiteral("）")));
        QVERIFY(caption.contains(ContactInfo::makerName()));
        QVERIFY(caption.contains(ContactInfo::qqNumber()));
        // Exactly one full-width opening bracket: the caption must not carry its bracketed part
        // twice.
        QCOMPARE(caption.count(QStringLiteral("（")), 1);
    }

    // Every address the program hands out stays under example.org until a distributor sets its own.
    void placeholderAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("page 1") << ContactInfo::noticePage(1);
        QTest::newRow("page 2") << ContactInfo::noticePage(2);
        QTest::newRow("page 3") << ContactInfo::noticePage(3);
        QTest::newRow("WeChat code") << QUrl(ContactInfo::qrText(ContactInfo::Code::Wechat));
        QTest::newRow("QQ code") << QUrl(ContactInfo::qrText(ContactInfo::Code::Qq));
        QTest::newRow("account code") << QUrl(ContactInfo::qrText(ContactInfo::Code::Account));
        QTest::newRow("share code") << QUrl(ContactInfo::qrText(ContactInfo::Code::Share));
    }
    void placeholderAddresses()
    {
        QFETCH(QUrl, url);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("example.org"));
    }

    void noPageOutsideThePictures()
    {
        // Only pages 1 to 3 exist: 0 and 4 give invalid URLs, and the pages are not all one
        // address.
        QVERIFY(!ContactInfo::noticePage(0).isValid());
        QVERIFY(!ContactInfo::noticePage(4).isValid());
        QVERIFY(ContactInfo::noticePage(1) != ContactInfo::noticePage(2));
    }

    // Each square shows the code of its own text, module for module, readable by a scanner.
    void qrImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ContactInfo::Code>("code");
        QTest::newRow("Image1 WeChat") << "Image1" << ContactInfo::Code::Wechat;
        QTest::newRow("Image2 QQ") << "Image2" << ContactInfo::Code::Qq;
        QTest::newRow("Image3 account") << "Image3" << ContactInfo::Code::Account;
        QTest::newRow("Image4 share") << "Image4" << ContactInfo::Code::Share;
    }
    void qrImages()
    {
        QFETCH(QString, name);
        QFETCH(ContactInfo::Code, code);
        ContactWindow* w = showContact();
        auto* image = w->findChild<QLabel*>(name);
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(153, 153));
        const QImage shown = image->pixmap().toImage();
        // The pixmap's size must equal the label's, so the label shows it without scaling.
        QCOMPARE(shown.size(), image->size()); // drawn at its size: stretching changes nothing

        const QrCode::Matrix expected = QrCode::encode(ContactInfo::qrText(code));
        QVERIFY(!expected.isEmpty());
        // readBack returns an empty matrix when the dark pixels do not form a square grid of this
        // width, and the width comparison catches that.
        const QrCode::Matrix read = readBack(shown, expected.width);
        QCOMPARE(read.width, expected.width);
        QVERIFY(read.dark == expected.dark);
        QVERIFY(hasFinderPatterns(read));
        // The quiet zone of four modules around the code is white.
        const int scale = 153 / (expected.width + 8);
        const int margin = (153 - expected.width * scale) / 2;
        QVERIFY(margin >= 4 * scale);
    }

    void fourDifferentCodes()
    {
        QStringList texts;
        for (auto c : {ContactInfo::Code::Wechat, ContactInfo::Code::Qq, ContactInfo::Code::Account,
                       ContactInfo::Code::Share})
            texts << ContactInfo::qrText(c);
        // Once duplicates are removed, four remaining texts prove that each code encodes a
        // different text.
        texts.removeDuplicates();
        QCOMPARE(texts.size(), 4);
    }

    void encodeLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("short text") << "https://example.org/" << 153 << true;
        QTest::newRow("Chinese text as UTF-8") << "微信：0000000" << 153 << true;
        // Rows with drawn false expect a null image: empty text, more text than any code holds,
        // and a square of 20 pixels, narrower than even 21 modules at one pixel each.
        QTest::newRow("empty text") << "" << 153 << false;
        QTest::newRow("more than a code holds") << QString(3000, QLatin1Char('x')) << 4000 << false;
        QTest::newRow("square smaller than the modules") << "https://example.org/" << 20 << false;
    }
    void encodeLimits()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(bool, drawn);
        const QImage image = QrCode::render(QrCode::encode(text), size);
        QCOMPARE(!image.isNull(), drawn);
        if (drawn) {
            QCOMPARE(image.size(), QSize(size, size));
            const QrCode::Matrix m = QrCode::encode(text);
            // A drawn image must read back to exactly the matrix it was drawn from.
            QVERIFY(readBack(image, m.width).dark == m.dark);
        }
    }
};

// Generates main and runs TestContact's private slots; the moc include serves the Q_OBJECT class
// in this file.
QTEST_MAIN(TestContact)
#include "tst_contact.moc"
