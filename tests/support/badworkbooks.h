#pragma once

// Workbook files that a user could hand to the import: sound ones in every container the engine
// reads, and damaged, hostile or mislabelled ones. Each builder writes one file at path and
// returns false when it could not.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

namespace BadWorkbooks {

using Rows = QList<QPair<QString, QString>>;

// A plain .xlsx name list (header, then the rows), written without any library.
bool writeXlsx(const QString& path, const Rows& rows);
// The same rows as a BIFF8 workbook in an OLE2 compound file (.xls); with filePass the globals
// carry a FILEPASS record, as a workbook protected with a password does.
bool writeXls(const QString& path, const Rows& rows, bool filePass = false);
// A BIFF8 workbook whose sheet list names one sheet sheetEntries times, the sheet carrying
// fillerRecords records the reader skips before its cells.
bool writeRepeatedSheet(const QString& path, const Rows& rows, int sheetEntries, int fillerRecords);
// An OLE2 compound file as an encrypted Office Open XML package is stored: EncryptionInfo and
// EncryptedPackage streams.
bool writeEncryptedOoxml(const QString& path);
// An .xlsx whose worksheet part inflates to inflatedBytes (spaces inside sheetData, declared
// honestly in the zip directory): a few hundred kilobytes on disk. With sheets above 1 the
// workbook lists that many sheets, every one of them the same part.
bool writeZipBomb(const QString& path, std::uint64_t inflatedBytes, int sheets = 1);
// An .ods whose one row, repeated rows times, holds one text cell of textLength characters
// repeated over columns: a few hundred bytes that stand for rows x columns cells.
bool writeOdsRepeat(const QString& path, int rows, int columns, int textLength);
// An .ods whose one cell holds runs of 65,536 spaces (<text:s text:c="65536"/>), 25 bytes of
// markup each.
bool writeOdsSpaces(const QString& path, int runs);
// An .xlsx whose worksheet opens with a DOCTYPE of nested entities (billion laughs).
bool writeEntityBomb(const QString& path);
// An .xlsx of rows, then one more cell at the sheet's last row (1048576) and a dimension that
// claims the whole height.
bool writeTallClaim(const QString& path, const Rows& rows);
// An .xlsx with every row from 2 to lastRow filled.
bool writeFullHeight(const QString& path, int lastRow);

bool writeBytes(const QString& path, const QByteArray& bytes);

// The cells of an xlsx worksheet part for the rows (header in row 1).
QByteArray sheetData(const Rows& rows);

} // namespace BadWorkbooks
