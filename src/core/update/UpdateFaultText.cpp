#include "update/UpdateFaultText.h"

#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "update/UpdateSequence.h"

namespace tessel {

UpdateFaultText updateFaultText(const Failure& failure, const LanguageTable& lang)
{
    UpdateFaultText text;
    const auto withReason = [&](const QString& said, const QString& separator) {
        return failure.message.isEmpty() ? said : said + separator + failure.message;
    };
    switch (failure.kindAs<UpdateFault>()) {
    case UpdateFault::FirmwareMissing:
        text.box = lang[failure.textIndex].arg(failure.file);
        text.line = text.box;
        return text;
    case UpdateFault::DeviceNotFound:
        text.warning = true;
        text.box = lang[failure.textIndex];
        text.line = text.box;
        return text;
    case UpdateFault::AddressUnusable:
        // The text already tells the user what to mend; the echo client's words only help a reader
        // of the terminal find out why the address was not taken.
        text.box = lang[failure.textIndex];
        text.line = withReason(text.box, QStringLiteral(": "));
        return text;
    case UpdateFault::EchoRefused:
        // The address may be fine and the system refused the echo request: the box says why too.
        text.box = withReason(lang[failure.textIndex], QStringLiteral("\n"));
        text.line = withReason(lang[failure.textIndex], QStringLiteral(": "));
        return text;
    case UpdateFault::UpdaterNotStarted:
        text.box = lang[TextId::UpdaterNotStarted].arg(failure.file, failure.message);
        text.line = text.box;
        return text;
    case UpdateFault::JobNotWritten:
    case UpdateFault::None:
        break;
    }
    text.box = failure.message;
    text.line = failure.message;
    return text;
}

} // namespace tessel
