#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QSize>
#include <QString>

// The main window's background picture. The file is looked at on every resize, but decoded only
// when it is another file or has changed (path, size or modification time), and never larger
// than it can be shown: a photo of any size is decoded scaled down to the bound, so it costs the
// memory of a screenful, not of its full resolution.
class BackgroundPicture
{
public:
    enum class Outcome
    {
        Failed,    // no picture could be read from the file
        Unchanged, // the picture read before still stands for the file
        Read       // the file was read again; pixmap() holds the new picture
    };

    // bound: the largest size, in device pixels, at which the picture will be shown.
    Outcome load(const QString& path, const QSize& bound);
    const QPixmap& pixmap() const { return m_pixmap; }

private:
    struct Stamp
    {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };

    Stamp m_stamp;
    bool m_failed = false;
    QSize m_decodedFor; // the bound of the last decoding
    QSize m_fullSize;   // the picture's own size
    QPixmap m_pixmap;
};
