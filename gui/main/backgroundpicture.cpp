#include "gui/main/backgroundpicture.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

BackgroundPicture::Outcome BackgroundPicture::load(const QString& path, const QSize& bound)
{
    // Only a regular file can hold a picture: opening a named pipe would wait for a writer for ever.
    const QFileInfo file(path);
    if (!file.isFile())
        return Outcome::Failed;
    const Stamp stamp{file.absoluteFilePath(), file.size(), file.lastModified()};
    QSize decodeFor = bound;
    if (stamp == m_stamp) {
        if (m_failed)
            return Outcome::Failed;
        // Decoded smaller than it now has to be shown, and the picture has more to give.
        const bool tooSmall = bound.width() > m_decodedFor.width() || bound.height() > m_decodedFor.height();
        const bool hasMore = m_fullSize.width() > m_pixmap.width() || m_fullSize.height() > m_pixmap.height();
        if (!(tooSmall && hasMore))
            return Outcome::Unchanged;
        // A window dragged larger than its screen: room to grow, so that the next steps of the
        // drag do not decode again.
        decodeFor = bound * 3 / 2;
    }

    QImageReader reader(path);
    const QSize full = reader.size();
    // The picture is stretched over the window without keeping its proportions, so each side can
    // be cut down to the bound on its own.
    if (full.isValid() && decodeFor.isValid()) {
        const QSize target = full.boundedTo(decodeFor);
        if (target != full)
            reader.setScaledSize(target);
    }
    const QImage image = reader.read();
    m_stamp = stamp;
    m_decodedFor = decodeFor;
    if (image.isNull()) {
        m_failed = true;
        return Outcome::Failed;
    }
    m_failed = false;
    m_fullSize = full.isValid() ? full : image.size();
    m_pixmap = QPixmap::fromImage(image);
    return Outcome::Read;
}
