#include "lang/ULanguage.h"

#include "app/AppValues.h"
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
    QStringDecoder ansi("Windows-1252", QStringConverter::Flag::Stateless);
    if (ansi.isValid())
        return ansi(data);
    // Without an ICU or iconv codec Latin-1 is the closest stand-in and never fails.
    return QString::fromLatin1(data);
}

void Load_Lang(LanguageTable& table, AppValues& values)
{
    table.Fill_Default_Lang();
    const QString file = QDir(values.languageFolder).filePath(values.language + QStringLiteral(".lng"));
    if (QFileInfo(file).isFile()) {
        table.Read_Lang_File(file);
        return;
    }
    values.language = QStringLiteral("English");
    const QString english = QDir(values.languageFolder).filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        table.Read_Lang_File(english);
}

} // namespace tessel
