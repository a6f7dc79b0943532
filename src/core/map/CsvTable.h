#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessel {

// One line of a CSV file as a spreadsheet wrote it, its fields decoded.
struct CsvRecord
{
    int line = 0; // 1-based line where the record starts (where the fault is, for an unreadable one)
    QStringList fields;
    // The CSV reader could not make fields of the line (a stray quote, a quote never closed); the
    // reading goes on with the next line.
    bool unreadable = false;
};

enum class CsvEncoding { Utf8, Utf8WithMark, Utf16WithMark, Windows1252 };

struct CsvTable
{
    char delimiter = ',';
    CsvEncoding encoding = CsvEncoding::Utf8;
    // In file order; blank lines and lines of nothing but delimiters are left out.
    std::vector<CsvRecord> records;
};

// Reads what spreadsheets save as CSV: comma, semicolon or tab between fields (whichever the first
// line holds most of outside quotes), UTF-8 with or without its mark, UTF-16 with its mark, else
// Windows-1252; fields quoted with doubled quotes inside and line breaks. Never fails: a line that
// cannot be read becomes an unreadable record.
CsvTable readCsvTable(const QByteArray& bytes);

// The text of bytes in Windows-1252, the code page spreadsheets save in on western Windows.
QString fromWindows1252(const QByteArray& bytes);

} // namespace tessel
