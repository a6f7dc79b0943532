#include "lang/ULanguage.h"

#include "common/IntConv.h"
#include "common/Text.h"
#include "lang/DefaultTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tessel {

namespace {
constexpr QChar pilcrow(0x00B6);
}

LanguageTable::LanguageTable()
{
    Fill_Default_Lang();
}

void LanguageTable::Fill_Default_Lang()
{
    m_texts = builtInTexts();
    // The table's size is what every index check relies on, whatever the built-in list holds.
    while (m_texts.size() < Size)
        m_texts.append(QStringLiteral(" "));
    if (m_texts.size() > Size)
        m_texts.resize(Size);
}

QString LanguageTable::text(int index) const
{
    if (index < 0 || index >= m_texts.size())
        return {};
    return m_texts.at(index);
}

bool LanguageTable::Read_Lang_File(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    applyLines(decodeLanguageFile(data));
    return true;
}

void LanguageTable::applyLines(const QString& content)
{
    // Lines end with CR, LF or CR LF.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(content.mid(start, i - start));
            if (c == u'\r' && i + 1 < content.size() && content[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < content.size())
        lines.append(content.mid(start));

    for (const QString& raw : std::as_const(lines)) {
        const QString line = trimText(raw);
        if (!line.startsWith(QStringLiteral("STR")))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        int index = -1;
        // The index text runs from after "STR" to two characters before "="; the character
        // right before "=" is the separator and never part of the number.
        if (eq >= 0) {
            const qsizetype length = eq - 1 - 3;
            const QString indexText = length > 0 ? trimText(QStringView(line).mid(3, length)) : QString();
            index = strToIntDef(indexText, -1);
        }
        if (index < 0 || index >= Size)
            continue;
        QString text = trimText(QStringView(line).mid(eq + 1));
        if (text.isEmpty())
            continue;
        const qsizetype comment = text.indexOf(QStringLiteral("/#/"));
        if (comment >= 0) {
            text = trimText(QStringView(text).left(comment));
            if (text.isEmpty())
                continue;
        }
        if (text.startsWith(pilcrow))
            text.remove(0, 1);
        const qsizetype end = text.indexOf(pilcrow);
        if (end >= 0)
            text.truncate(end);
        m_texts[index] = text;
    }
}

namespace {

// Windows-1252 decoded by our own table rather than by a named codec: Qt knows that name only when
// it is built with ICU, which the Windows build is not, and the local code page differs between
// systems, so the same file would read differently. The five bytes the code page leaves undefined
// keep the C1 code point of the same value, as Windows itself decodes them.
QString decodeWindows1252(QByteArrayView bytes)
{
    static constexpr char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(high[byte - 0x80]) : QChar(byte);
    }
    return text;
}

} // namespace

QString decodeLanguageFile(const QByteArray& data)
{
    const auto decodeWith = [](QStringConverter::Encoding encoding, QByteArrayView bytes) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return QString(decoder(bytes));
    };
    if (data.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(data).sliced(3));
    if (data.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(data).sliced(2));
    if (data.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(data).sliced(2));

    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(data);
}

QString Load_Lang(LanguageTable& table, const QString& languageFolder, const QString& language)
{
    table.Fill_Default_Lang();
    const QString file = QDir(languageFolder).filePath(language + QStringLiteral(".lng"));
    if (QFileInfo(file).isFile()) {
        table.Read_Lang_File(file);
        return language;
    }
    const QString english = QDir(languageFolder).filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        table.Read_Lang_File(english);
    return QStringLiteral("English");
}

} // namespace tessel
