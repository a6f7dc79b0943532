#include "radio/RadioText.h"

#include "catalog/UEnOcean_Catalog.h"

#include <QJsonArray>

#include <cctype>

namespace tessel {
namespace {

bool looksLikeText(const QByteArray& content)
{
    for (const char c : content) {
        const auto u = static_cast<unsigned char>(c);
        if (u != '\t' && u != '\n' && u != '\r' && (u < 0x20 || u > 0x7E))
            return false;
    }
    return true;
}

// Hexadecimal bytes with optional blanks, colons, dashes or commas between them.
std::optional<QByteArray> hexLine(QStringView line)
{
    QByteArray digits;
    for (const QChar c : line) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(':') || c == QLatin1Char('-') ||
            c == QLatin1Char(','))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F)
            return std::nullopt;
        digits.append(c.toLatin1());
    }
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return std::nullopt;
    return QByteArray::fromHex(digits);
}

QString entryOutcomeText(const DecodedEntry& e)
{
    switch (e.outcome) {
    case DecodedEntry::Outcome::Decoded:
        return {};
    case DecodedEntry::Outcome::NotInCatalog:
        return QStringLiteral("profile not in the catalog");
    case DecodedEntry::Outcome::NoCase:
        return QStringLiteral("no case of the profile matches the telegram");
    case DecodedEntry::Outcome::AmbiguousCase:
        if (e.candidateTexts.isEmpty())
            return QStringLiteral("the telegram does not tell which case of the profile it is");
        return QStringLiteral("the telegram fits several cases of the profile: %1")
            .arg(e.candidateTexts.join(QStringLiteral("; ")));
    case DecodedEntry::Outcome::TeachIn:
        return QStringLiteral("teach-in telegram, no data");
    }
    return {};
}

QString outcomeKey(DecodedEntry::Outcome o)
{
    switch (o) {
    case DecodedEntry::Outcome::Decoded:
        return QStringLiteral("decoded");
    case DecodedEntry::Outcome::NotInCatalog:
        return QStringLiteral("not-in-catalog");
    case DecodedEntry::Outcome::NoCase:
        return QStringLiteral("no-case");
    case DecodedEntry::Outcome::AmbiguousCase:
        return QStringLiteral("ambiguous-case");
    case DecodedEntry::Outcome::TeachIn:
        return QStringLiteral("teach-in");
    }
    return {};
}

QString teachInLine(const TeachIn& t, const TCatalog_EnOcean& catalog)
{
    QString line = teachInKindText(t.kind);
    if (t.profile)
        line += QStringLiteral(": ") + profileTitle(*t.profile, catalog);
    if (t.manufacturer)
        line += QStringLiteral(", manufacturer 0x%1")
                    .arg(QString::number(*t.manufacturer, 16).toUpper().rightJustified(3, QLatin1Char('0')));
    if (t.kind == TeachInKind::Ute && t.uteRequest == 1)
        line += QStringLiteral(", teach-out request");
    if (t.kind == TeachInKind::Secure)
        line += QStringLiteral(": ID learned, security settings to be made in the device dialog");
    return line;
}

QString hex2(int value)
{
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString outcomeText(SecureResult::Outcome o)
{
    using Outcome = SecureResult::Outcome;
    switch (o) {
    case Outcome::Verified:
        return QStringLiteral("verified");
    case Outcome::CmacMismatch:
        return QStringLiteral("the MAC does not match within the window");
    case Outcome::Replayed:
        return QStringLiteral("rolling code replayed");
    case Outcome::Behind:
        return QStringLiteral("rolling code behind");
    case Outcome::BeyondWindow:
        return QStringLiteral("rolling code beyond the window");
    case Outcome::NotSupported:
        return QStringLiteral("not supported");
    case Outcome::Malformed:
        return QStringLiteral("unreadable");
    case Outcome::ConfiguredUnsecure:
        return QStringLiteral("secured telegram of a device configured Unsecure");
    case Outcome::AwaitingTeachIn:
        return QStringLiteral("waiting for the teach-in");
    case Outcome::UnknownSender:
        return QStringLiteral("secured telegram of a sender that is not configured");
    case Outcome::SettingsUnusable:
        return QStringLiteral("the configured security cannot be used");
    case Outcome::TeachInLearned:
        return QStringLiteral("learned");
    case Outcome::TeachInFirstPart:
        return QStringLiteral("part 1 of 2, waiting for the second");
    case Outcome::TeachInHalf:
        return QStringLiteral("half a teach-in, nothing learned");
    case Outcome::TeachInMismatch:
        return QStringLiteral("the parts do not fit, nothing learned");
    case Outcome::TeachInNeedsKey:
        return QStringLiteral("pre-shared key needed, nothing learned");
    case Outcome::TeachInNotSupported:
        return QStringLiteral("not supported, nothing learned");
    case Outcome::TeachInMalformed:
        return QStringLiteral("unreadable, nothing learned");
    case Outcome::UnsecuredFromSecureDevice:
        return QStringLiteral("unsecured telegram of a device configured secure");
    }
    return {};
}

QString sourceText(SecureResult::Source s)
{
    switch (s) {
    case SecureResult::Source::Configuration:
        return QStringLiteral("settings of the configuration");
    case SecureResult::Source::TeachIn:
        return QStringLiteral("settings of its teach-in");
    case SecureResult::Source::None:
        break;
    }
    return {};
}

QString keyText(const KeyBytes& key, bool showKeys)
{
    return showKeys ? keyHex(key) : QStringLiteral("hidden");
}

QJsonObject learnedJson(const SecureSettings& s, bool showKeys)
{
    return QJsonObject{{QStringLiteral("secureType"), 2},
                       {QStringLiteral("key"), showKeys ? keyHex(s.key, QChar()) : QStringLiteral("hidden")},
                       {QStringLiteral("rollCode"), QString::number(s.rollCode)},
                       {QStringLiteral("rollCodeAlg"), s.rollCodeAlg},
                       {QStringLiteral("rollCodeTx"), s.rollCodeTx},
                       {QStringLiteral("cmacAlg"), s.cmacAlg},
                       {QStringLiteral("dataCript"), s.dataCript},
                       {QStringLiteral("ptm"), s.ptm},
                       {QStringLiteral("slf"), hex2(securityLevelFormat(s))},
                       {QStringLiteral("text"), settingsText(s)}};
}

QJsonObject securityJson(const SecureResult& r, bool showKeys)
{
    QJsonObject o{{QStringLiteral("outcome"), secureOutcomeKey(r.outcome)}};
    if (r.source != SecureResult::Source::None)
        o[QStringLiteral("source")] = r.source == SecureResult::Source::Configuration ? QStringLiteral("configuration")
                                                                                      : QStringLiteral("teach-in");
    if (r.rollingCode)
        o[QStringLiteral("rollingCode")] = static_cast<double>(*r.rollingCode);
    if (!r.detail.isEmpty())
        o[QStringLiteral("detail")] = r.detail;
    if (!r.hint.isEmpty())
        o[QStringLiteral("hint")] = r.hint;
    if (r.inner)
        o[QStringLiteral("inner")] =
            QJsonObject{{QStringLiteral("rorg"), hex2(r.inner->rorg)},
                        {QStringLiteral("data"), QString::fromLatin1(r.inner->payload.toHex().toUpper())},
                        {QStringLiteral("status"), r.inner->status}};
    if (r.isTeachIn()) {
        o[QStringLiteral("part")] = r.part + 1;
        o[QStringLiteral("parts")] = r.parts;
        o[QStringLiteral("presharedKey")] = r.presharedKey;
        if (r.ptmRocker >= 0)
            o[QStringLiteral("ptmRocker")] = r.ptmRocker == 0 ? QStringLiteral("A") : QStringLiteral("B");
    }
    if (r.learned)
        o[QStringLiteral("learned")] = learnedJson(*r.learned, showKeys);
    if (!r.differences.isEmpty())
        o[QStringLiteral("differences")] = QJsonArray::fromStringList(r.differences);
    return o;
}

} // namespace

QString payloadText(const RadioTelegram& t, bool showKeys, QChar separator)
{
    QByteArray shown = t.payload.toHex().toUpper();
    if (t.rorg == rorg::SecureTeachIn && !showKeys && !t.payload.isEmpty()) {
        const bool first = (static_cast<std::uint8_t>(t.payload[0]) >> 6) == 0;
        const qsizetype open = std::min<qsizetype>(t.payload.size(), first ? 2 : 1);
        for (qsizetype i = 2 * open; i < shown.size(); ++i)
            shown[i] = '*';
    }
    if (separator.isNull())
        return QString::fromLatin1(shown);
    QString text;
    for (qsizetype i = 0; i < shown.size(); i += 2) {
        if (i > 0)
            text += separator;
        text += QLatin1String(shown.mid(i, 2));
    }
    return text;
}

QStringList securityLines(const SecureResult& r, bool showKeys)
{
    QStringList lines;
    if (r.isTeachIn()) {
        QString head = QStringLiteral("secure teach-in");
        QStringList traits;
        if (r.ptmRocker >= 0)
            traits.append(r.ptmRocker == 0 ? QStringLiteral("PTM, rocker A") : QStringLiteral("PTM, rocker B"));
        if (r.presharedKey)
            traits.append(QStringLiteral("pre-shared key"));
        if (!traits.isEmpty())
            head += QStringLiteral(" (%1)").arg(traits.join(QStringLiteral("; ")));
        QString line = head + QStringLiteral(": ") + outcomeText(r.outcome);
        if (r.learned)
            line += QStringLiteral(" %1; rolling code %2; key %3")
                        .arg(settingsText(*r.learned))
                        .arg(r.learned->rollCode)
                        .arg(keyText(r.learned->key, showKeys));
        if (!r.detail.isEmpty())
            line += QStringLiteral(" (%1)").arg(r.detail);
        lines.append(line);
        if (!r.differences.isEmpty())
            lines.append(QStringLiteral("differs from the configuration: ") + r.differences.join(QStringLiteral("; ")));
        return lines;
    }
    QString line = QStringLiteral("security: ") + outcomeText(r.outcome);
    if (r.outcome == SecureResult::Outcome::Verified)
        line += r.rollingCode ? QStringLiteral(", rolling code %1").arg(*r.rollingCode)
                              : QStringLiteral(", no rolling code");
    const QString source = sourceText(r.source);
    if (!source.isEmpty())
        line += QStringLiteral(" (%1)").arg(source);
    if (!r.detail.isEmpty())
        line += QStringLiteral(": ") + r.detail;
    lines.append(line);
    if (!r.hint.isEmpty())
        lines.append(QStringLiteral("security: ") + r.hint);
    if (r.inner)
        lines.append(QStringLiteral("inside: %1 %2 status 0x%3")
                         .arg(hex2(r.inner->rorg),
                              r.inner->payload.isEmpty() ? QStringLiteral("-") : hexBytes(r.inner->payload),
                              hex2(r.inner->status)));
    return lines;
}

QString profileTitle(const ProfileNumbers& profile, const TCatalog_EnOcean& catalog)
{
    const TType* type = catalog.findType(profile.rorgNum, profile.funcNum, profile.typeNum);
    return type ? profileText(profile) + QLatin1Char(' ') + type->Title : profileText(profile);
}

QString telegramLine(const RadioTelegram& t, const QDateTime& time, bool showKeys)
{
    QString line;
    if (time.isValid())
        line = time.toString(QStringLiteral("HH:mm:ss.zzz "));
    line +=
        QStringLiteral("%1 %2 %3 %4 status 0x%5")
            .arg(deviceIdText(t.senderId), QString::number(t.rorg, 16).toUpper().rightJustified(2, QLatin1Char('0')),
                 t.dBm ? QStringLiteral("%1 dBm").arg(*t.dBm) : QStringLiteral("- dBm"),
                 t.payload.isEmpty() ? QStringLiteral("-") : payloadText(t, showKeys, QLatin1Char(' ')),
                 QString::number(t.status, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    return line;
}

QStringList decodedLines(const DecodedTelegram& d, const TCatalog_EnOcean& catalog, bool showKeys)
{
    QStringList lines;
    // A secure teach-in that security read says more than the plain recognition does.
    const bool secureTeachIn = d.secure && d.secure->isTeachIn();
    if (d.secure) {
        for (const QString& line : securityLines(*d.secure, showKeys))
            lines.append(QStringLiteral("  ") + line);
    }
    if (d.teachIn.isTeachIn() && !secureTeachIn)
        lines.append(QStringLiteral("  ") + teachInLine(d.teachIn, catalog));
    for (const DecodedEntry& e : d.entries) {
        QString head = QStringLiteral("  ") + profileText(e.profile);
        if (!e.typeTitle.isEmpty())
            head += QLatin1Char(' ') + e.typeTitle;
        if (e.outcome != DecodedEntry::Outcome::Decoded) {
            lines.append(head + QStringLiteral(": ") + entryOutcomeText(e));
            continue;
        }
        head += QStringLiteral(", case %1").arg(e.caseIndex + 1);
        if (!e.caseTitle.isEmpty())
            head += QStringLiteral(" (%1)").arg(e.caseTitle);
        lines.append(head);
        for (const DecodedField& f : e.fields) {
            QString line = QStringLiteral("    %1 = %2").arg(f.data, f.valueText());
            if (f.raw && (f.value || f.label.isEmpty()))
                line += QStringLiteral(" [raw %1]").arg(*f.raw);
            if (f.exposed)
                line += QStringLiteral(" [exposed: Position %1, Bit Start %2]").arg(f.position).arg(f.bitStart);
            lines.append(line);
        }
    }
    return lines;
}

QJsonObject decodedJson(const DecodedTelegram& d, const TCatalog_EnOcean& catalog, const QDateTime& time, bool showKeys)
{
    const RadioTelegram& t = d.telegram;
    QJsonObject o;
    if (time.isValid())
        o[QStringLiteral("time")] = time.toString(Qt::ISODateWithMs);
    o[QStringLiteral("id")] = deviceIdText(t.senderId);
    o[QStringLiteral("rorg")] = QString::number(t.rorg, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    o[QStringLiteral("data")] = payloadText(t, showKeys, QChar());
    o[QStringLiteral("status")] = t.status;
    if (t.subTelegrams)
        o[QStringLiteral("subTelegrams")] = *t.subTelegrams;
    if (t.destinationId)
        o[QStringLiteral("destination")] = deviceIdText(*t.destinationId);
    if (t.dBm)
        o[QStringLiteral("dBm")] = *t.dBm;
    o[QStringLiteral("configured")] = d.device >= 0;
    if (d.secure)
        o[QStringLiteral("security")] = securityJson(*d.secure, showKeys);
    if (d.teachIn.isTeachIn()) {
        QJsonObject ti{{QStringLiteral("kind"), teachInKindText(d.teachIn.kind)}};
        if (d.teachIn.profile) {
            ti[QStringLiteral("profile")] = profileText(*d.teachIn.profile);
            if (const TType* type = catalog.findType(d.teachIn.profile->rorgNum, d.teachIn.profile->funcNum,
                                                     d.teachIn.profile->typeNum))
                ti[QStringLiteral("title")] = type->Title;
        }
        if (d.teachIn.manufacturer)
            ti[QStringLiteral("manufacturer")] = *d.teachIn.manufacturer;
        o[QStringLiteral("teachIn")] = ti;
    }
    QJsonArray entries;
    for (const DecodedEntry& e : d.entries) {
        QJsonObject je{{QStringLiteral("profile"), profileText(e.profile)},
                       {QStringLiteral("outcome"), outcomeKey(e.outcome)}};
        if (e.caseIndex >= 0) {
            je[QStringLiteral("case")] = e.caseIndex + 1;
            je[QStringLiteral("caseTitle")] = e.caseTitle;
        }
        if (!e.candidateCases.empty()) {
            QJsonArray candidates;
            for (std::size_t i = 0; i < e.candidateCases.size(); ++i)
                candidates.append(
                    QJsonObject{{QStringLiteral("case"), e.candidateCases[i] + 1},
                                {QStringLiteral("text"), e.candidateTexts.value(static_cast<qsizetype>(i))}});
            je[QStringLiteral("candidates")] = candidates;
        }
        QJsonArray fields;
        for (const DecodedField& f : e.fields) {
            QJsonObject jf{{QStringLiteral("data"), f.data}, {QStringLiteral("shortcut"), f.shortcut}};
            if (f.raw)
                jf[QStringLiteral("raw")] = static_cast<double>(*f.raw);
            if (f.value)
                jf[QStringLiteral("value")] = *f.value;
            if (!f.unit.isEmpty())
                jf[QStringLiteral("unit")] = f.unit;
            if (!f.label.isEmpty())
                jf[QStringLiteral("label")] = f.label;
            jf[QStringLiteral("text")] = f.valueText();
            if (f.exposed) {
                jf[QStringLiteral("position")] = f.position;
                jf[QStringLiteral("bitStart")] = f.bitStart;
            }
            jf[QStringLiteral("exposed")] = f.exposed;
            fields.append(jf);
        }
        je[QStringLiteral("fields")] = fields;
        entries.append(je);
    }
    o[QStringLiteral("entries")] = entries;
    return o;
}

Capture readCapture(const QByteArray& content)
{
    Capture capture;
    if (!looksLikeText(content)) {
        Esp3Reader reader;
        capture.frames = reader.feed(content);
        const std::uint64_t lost = reader.counts().droppedBytes + static_cast<std::uint64_t>(reader.pending());
        if (lost > 0)
            capture.problems.append(QStringLiteral("%1 bytes belong to no whole frame").arg(lost));
        return capture;
    }
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        const std::optional<QByteArray> bytes = hexLine(line);
        if (!bytes) {
            capture.problems.append(where + QStringLiteral("not hexadecimal bytes"));
            continue;
        }
        // No telegram type is 0x55, so a line that starts with the sync byte is a frame.
        if (static_cast<std::uint8_t>(bytes->at(0)) == Esp3Sync) {
            Esp3Reader reader;
            std::vector<Esp3Frame> frames = reader.feed(*bytes);
            if (frames.size() != 1 || reader.pending() != 0 || reader.counts().droppedBytes != 0) {
                capture.problems.append(where + QStringLiteral("not one whole frame with good checksums"));
                continue;
            }
            capture.frames.push_back(std::move(frames.front()));
            continue;
        }
        const std::optional<RadioTelegram> telegram = radioTelegram(*bytes);
        if (!telegram) {
            capture.problems.append(where + QStringLiteral("too short for RORG, sender ID and status"));
            continue;
        }
        capture.frames.push_back(radioFrame(*telegram));
    }
    return capture;
}

} // namespace tessel
