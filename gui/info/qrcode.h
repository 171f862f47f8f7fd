#pragma once

#include <QImage>
#include <QString>
#include <vector>

// QR codes made at run time with libqrencode, so no picture of a code has to be shipped.
namespace QrCode {

// The module matrix of a code: width × width modules, row by row, true for dark.
struct Matrix
{
    int width = 0;
    std::vector<bool> dark;

    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * width + x)]; }
    bool isEmpty() const { return width == 0; }
};

// The text as UTF-8 bytes in one 8-bit segment, error correction level M; empty when the
// text is empty or does not fit into a code.
Matrix encode(const QString& text);

// The matrix drawn black on white into a square of size × size pixels, with the quiet zone of
// four modules the readers need. Each module is a whole number of pixels so that no module is
// blurred; what is left over becomes white border. A null image when the matrix is empty or
// the square is too small for one pixel per module.
QImage render(const Matrix& matrix, int size);

} // namespace QrCode
