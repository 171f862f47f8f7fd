/*
 * Turns text into a QR module matrix with libqrencode, and paints such a matrix into a square
 * image. encode copies the library's bytes into a Matrix, and render scales the modules by a whole
 * factor and centres the code.
 */
#include "gui/info/qrcode.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace QrCode {

namespace {
constexpr int kQuietZone = 4;
}

Matrix encode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    // QRcode_free releases the library's code on every return path, the early one included.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        QRcode_free);
    if (!code)
        return {};
    Matrix m;
    m.width = code->width;
    m.dark.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.width));
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

QImage render(const Matrix& matrix, int size)
{
    const int modules = matrix.width + 2 * kQuietZone;
    if (matrix.isEmpty() || size < modules)
        return {};
    const int scale = size / modules;
    // For width 21: modules 29; size 100 gives scale 3 and offset (100 − 63) / 2 = 18, which is
    // more than the 12-pixel quiet zone.
    const int offset = (size - matrix.width * scale) / 2;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < matrix.width; ++y)
        for (int x = 0; x < matrix.width; ++x)
            if (matrix.at(x, y))
                p.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
    return image;
}

} // namespace QrCode
