#pragma once

#include <QString>
#include <QStringList>

namespace tessel {

// The 2100-entry table that every caption, hint and message is looked up in.
class LanguageTable
{
public:
    static constexpr int Size = 2100;

    LanguageTable();

    // Empties the table and fills it with the built-in English texts.
    void Fill_Default_Lang();

    // Lays the settings of a language file over the table. A file that cannot be read
    // changes nothing and gives false.
    bool Read_Lang_File(const QString& path);

    // Applies the lines of an already decoded language file.
    void applyLines(const QString& content);

    // Language text N; an index outside the table gives an empty text instead of a crash.
    QString text(int index) const;
    QString operator[](int index) const { return text(index); }

    const QStringList& texts() const { return m_texts; }

private:
    QStringList m_texts;
};

// Decodes a language file: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one
// the bytes are UTF-8 when they are valid UTF-8, else Windows-1252.
QString decodeLanguageFile(const QByteArray& data);

// Builds the table for language: built-in texts, then the file <language>.lng of languageFolder,
// falling back to English (English.lng when there is one) when that file is missing. Gives the
// language whose texts the table now holds.
QString Load_Lang(LanguageTable& table, const QString& languageFolder, const QString& language);

} // namespace tessel
