#include "CliCommand.h"

#include "enocean/DeviceLabel.h"
#include "lang/ULanguage.h"
#include "picture/LabelPicture.h"
#include "radio/Telegram.h"

#include <QCommandLineParser>

namespace tessel::cli {
namespace {

// Beside 0, 1 and 2: what kept the picture or the text from naming a device, so that a script can
// ask for another photo, or a person for the other label, without reading the message.
enum LabelExit { ExitNoCode = 3, ExitSeveralCodes = 4, ExitNotALabel = 5 };

int exitCodeOf(const Failure& failure)
{
    switch (failure.kindAs<LabelPictureFault>()) {
    case LabelPictureFault::NoCode:
        return ExitNoCode;
    case LabelPictureFault::SeveralCodes:
        return ExitSeveralCodes;
    case LabelPictureFault::Unreadable:
    case LabelPictureFault::NotInThisBuild:
        return ExitFailure;
    }
    return ExitNotALabel;
}

int runLabel(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads the 2D code of a device label from a picture (a photo or a scan, PNG or JPEG) and prints what it "
        "names: the EnOcean ID, the key (hidden unless --show-keys is given) and the other fields of the label. "
        "Exit codes: 0 the label names a device, 1 the picture cannot be read, 3 no 2D code is found, 4 the picture "
        "holds several codes, 5 the code is no EnOcean label (no ID, a Bluetooth address, a malformed field)."));
    parser.addHelpOption();
    const QCommandLineOption showKeys{QStringLiteral("show-keys"),
                                      QStringLiteral("Print the label's key (hidden otherwise).")};
    const QCommandLineOption text{QStringLiteral("text"),
                                  QStringLiteral("Read the argument as the code's text, as a scanner types it, "
                                                 "instead of as a picture file.")};
    parser.addOption(showKeys);
    parser.addOption(text);
    parser.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("The picture of the label."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return usage(parser.helpText());

    const LanguageTable english;
    const Result<DeviceLabel> label =
        parser.isSet(text) ? readLabelText(positional.first(), english) : readLabelPicture(positional.first(), english);
    if (!label.ok()) {
        const int code = exitCodeOf(label.error());
        fail(label.error().message);
        return code;
    }
    QStringList lines{QStringLiteral("ID: ") + deviceIdText(label.value().id)};
    if (label.value().key)
        lines.append(QStringLiteral("Key: ") +
                     (parser.isSet(showKeys) ? keyHex(*label.value().key, QChar()) : QStringLiteral("hidden")));
    for (const LabelField& field : label.value().fields) {
        const QString name = labelFieldName(field.identifier, english);
        lines.append(name == field.identifier ? QStringLiteral("%1: %2").arg(field.identifier, field.value)
                                              : QStringLiteral("%1 (%2): %3").arg(name, field.identifier, field.value));
    }
    out((lines.join(u'\n') + u'\n').toUtf8());
    return ExitOk;
}

const Registrar registrar(QStringLiteral("label"),
                          QStringLiteral("read a device label's 2D code from a picture: ID, key, other fields"),
                          runLabel);

} // namespace
} // namespace tessel::cli
