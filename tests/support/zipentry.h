#pragma once

#include "zipfiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <pugixml.hpp>
#include <unzip.h>

// One member of a zip container (an .xlsx part), or an empty array when it is not there.
inline QByteArray zipEntry(const QString& zipPath, const char* member)
{
    QByteArray out;
    unzFile zip = unzOpen2_64(zipPath.toUtf8().constData(), utf8ZipFiles());
    if (!zip)
        return out;
    if (unzLocateFile(zip, member, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[8192];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return out;
}

// One member of a zip container read as XML; an empty document when it is not there.
inline pugi::xml_document zipXml(const QString& zipPath, const char* member)
{
    pugi::xml_document doc;
    const QByteArray xml = zipEntry(zipPath, member);
    doc.load_buffer(xml.constData(), static_cast<std::size_t>(xml.size()));
    return doc;
}
