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
    if (stamp == m_stamp) {
        if (m_failed)
            return Outcome::Failed;
        // Decoded smaller than it now has to be shown, and the picture has more to give.
        const bool tooSmall = bound.width() > m_decodedFor.width() || bound.height() > m_decodedFor.height();
        const bool hasMore = m_fullSize.width() > m_pixmap.width() || m_fullSize.height() > m_pixmap.height();
        if (!(tooSmall && hasMore))
            return Outcome::Unchanged;
    }

    QImageReader reader(path);
    const QSize full = reader.size();
    // The picture is stretched over the window without keeping its proportions, so each side can
    // be cut down to the bound on its own.
    if (full.isValid() && bound.isValid()) {
        const QSize target(std::min(full.width(), bound.width()), std::min(full.height(), bound.height()));
        if (target != full)
            reader.setScaledSize(target);
    }
    const QImage image = reader.read();
    m_stamp = stamp;
    m_decodedFor = bound;
    if (image.isNull()) {
        m_failed = true;
        return Outcome::Failed;
    }
    m_failed = false;
    m_fullSize = full.isValid() ? full : image.size();
    m_pixmap = QPixmap::fromImage(image);
    return Outcome::Read;
}
