#include "FuzzSupport.h"

#include "enocean/DeviceLabel.h"

#include <QSet>

using namespace tessel;

namespace {

// The label's text as a printer would make it again from what was read.
QString printed(const DeviceLabel& label)
{
    QStringList fields{QStringLiteral("30S") + QString::number(label.id, 16).toUpper().rightJustified(8, u'0')};
    if (label.key)
        fields.append(QStringLiteral("Z") + keyHex(*label.key, QChar()));
    for (const LabelField& field : label.fields)
        fields.append(field.identifier + field.value);
    return fields.join(u'+');
}

// The key a text carries in a field Z, as far as one can be told without reading the text.
QString keyDigitsIn(const QString& text)
{
    for (const QString& field : text.split(u'+')) {
        if (field.startsWith(u'Z') || field.startsWith(u'z'))
            return field.mid(1);
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const Result<DeviceLabel> label = readLabelText(text);
    if (!label.ok()) {
        const int kind = label.error().kind;
        fuzz::require(kind >= static_cast<int>(LabelFault::Empty) && kind <= static_cast<int>(LabelFault::BadKey),
                      "a failure without its reason");
        fuzz::require(!label.error().message.trimmed().isEmpty(), "a failure without a message");
        // A refused text must not put its key into a message that ends up on screen or in a log; a
        // text without an ID field has nothing else the message could quote.
        const QString key = keyDigitsIn(text);
        if (key.size() >= 8 && !text.contains(QStringLiteral("30S"), Qt::CaseInsensitive))
            fuzz::require(!label.error().message.contains(key), "a message repeats the key");
        return 0;
    }
    const DeviceLabel& read = label.value();
    fuzz::require(read.id != 0 && read.id != 0xFFFFFFFFu, "an ID no device has");
    fuzz::require(looksLikeLabelText(text), "a label the ID box would not take as one");
    QSet<QString> identifiers;
    for (const LabelField& field : read.fields) {
        fuzz::require(field.identifier != QStringLiteral("30S") && field.identifier != QStringLiteral("Z"),
                      "the ID or key among the shown fields");
        fuzz::require(!field.value.isEmpty(), "a field without a value");
        fuzz::require(!identifiers.contains(field.identifier), "an identifier twice");
        identifiers.insert(field.identifier);
    }
    const Result<DeviceLabel> again = readLabelText(printed(read));
    fuzz::require(again.ok(), "the label's own printing is refused");
    fuzz::require(again.value().id == read.id && again.value().key == read.key && again.value().fields == read.fields,
                  "the label's own printing reads differently");
    return 0;
}
