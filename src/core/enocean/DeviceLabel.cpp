#include "enocean/DeviceLabel.h"

#include "common/IntConv.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QSet>

namespace tessel {

namespace {

constexpr QLatin1StringView IdIdentifier("30S");
constexpr QLatin1StringView KeyIdentifier("Z");

Failure labelFailure(LabelFault fault, int textIndex, QString message)
{
    Failure f;
    f.message = std::move(message);
    f.textIndex = textIndex;
    f.kind = static_cast<int>(fault);
    return f;
}

// A data identifier is up to three digits and one letter. Scanners on a keyboard with caps lock
// turn the letter's case, so either is taken and the identifier kept in capitals. Gives the
// identifier's length, 0 when the field opens with none.
qsizetype identifierLength(QStringView field)
{
    qsizetype digits = 0;
    while (digits < field.size() && digits < 3 && field[digits] >= u'0' && field[digits] <= u'9')
        ++digits;
    if (digits >= field.size())
        return 0;
    const char16_t letter = field[digits].unicode();
    if (!((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z')))
        return 0;
    return digits + 1;
}

bool printsOnLabels(QStringView value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// A label's code may come with what a scanner adds around it: the symbology's "]Q1"-style prefix
// when the scanner is set to send one, and blanks or line ends.
QStringView withoutScannerFrame(QStringView text)
{
    text = text.trimmed();
    if (text.size() >= 3 && text[0] == u']' && text[1].isLetter() && text[2].isDigit())
        text = text.sliced(3).trimmed();
    return text;
}

} // namespace

Result<DeviceLabel> readLabelText(QStringView text)
{
    const LanguageTable english;
    return readLabelText(text, english);
}

Result<DeviceLabel> readLabelText(QStringView text, const LanguageTable& lang)
{
    text = withoutScannerFrame(text);
    if (text.isEmpty())
        return labelFailure(LabelFault::Empty, TextId::LabelEmpty, lang[TextId::LabelEmpty]);

    DeviceLabel label;
    bool hasId = false;
    QSet<QString> seen;
    int position = 0;
    for (const QStringView field : text.tokenize(u'+')) {
        ++position;
        const qsizetype length = identifierLength(field);
        if (length == 0 || length == field.size() || !printsOnLabels(field))
            return labelFailure(LabelFault::MalformedField, TextId::LabelMalformedField,
                                lang[TextId::LabelMalformedField].arg(position));
        const QString identifier = field.first(length).toString().toUpper();
        const QStringView value = field.sliced(length);
        if (seen.contains(identifier))
            return labelFailure(LabelFault::RepeatedField, TextId::LabelRepeatedField,
                                lang[TextId::LabelRepeatedField].arg(identifier));
        seen.insert(identifier);

        if (identifier == IdIdentifier) {
            const std::optional<std::uint64_t> id = parseHexDigits(value);
            if (id && value.size() == 12 && *id > 0xFFFFFFFFu)
                return labelFailure(LabelFault::BluetoothId, TextId::LabelBluetoothId,
                                    lang[TextId::LabelBluetoothId].arg(value.toString().toUpper()));
            // Labels after the alliance's labelling rule print the 32-bit ID in a 48-bit field.
            if (!id || (value.size() != 8 && value.size() != 12))
                return labelFailure(LabelFault::BadId, TextId::LabelBadId,
                                    lang[TextId::LabelBadId].arg(value.toString()));
            if (*id == 0 || *id == 0xFFFFFFFFu)
                return labelFailure(LabelFault::UnusableId, TextId::LabelUnusableId,
                                    lang[TextId::LabelUnusableId].arg(value.toString().toUpper()));
            label.id = static_cast<quint32>(*id);
            hasId = true;
        } else if (identifier == KeyIdentifier) {
            // The label prints the key as one run of 32 digits; keyFromHex also takes the separators
            // a person types, which no label has and which would make the text longer.
            label.key = value.size() == 32 ? keyFromHex(value) : std::nullopt;
            if (!label.key)
                return labelFailure(LabelFault::BadKey, TextId::LabelBadKey, lang[TextId::LabelBadKey]);
        } else {
            label.fields.append(LabelField{identifier, value.toString()});
        }
    }
    if (!hasId)
        return labelFailure(LabelFault::NoId, TextId::LabelNoId, lang[TextId::LabelNoId]);
    return label;
}

bool looksLikeLabelText(QStringView text)
{
    text = withoutScannerFrame(text);
    return text.startsWith(IdIdentifier, Qt::CaseInsensitive) || text.contains(u'+');
}

QString labelFieldName(const QString& identifier, const LanguageTable& lang)
{
    static const struct
    {
        QLatin1StringView identifier;
        int text;
    } names[] = {
        {QLatin1StringView("30P"), TextId::LabelOrderCode},
        {QLatin1StringView("1P"), TextId::LabelProductId},
        {QLatin1StringView("2P"), TextId::LabelRevision},
        {QLatin1StringView("S"), TextId::LabelSerialNumber},
    };
    for (const auto& name : names) {
        if (identifier == name.identifier)
            return lang[name.text];
    }
    return identifier;
}

} // namespace tessel
