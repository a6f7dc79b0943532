#include "radio/TeachIn.h"

namespace tessel {
namespace {

int bits(const RadioTelegram& t, int offset, int size)
{
    return static_cast<int>(bitsAt(t.payload, offset, size).value_or(0));
}

} // namespace

TeachIn recognizeTeachIn(const RadioTelegram& t)
{
    TeachIn teachIn;
    switch (t.rorg) {
    case rorg::FourBs:
        // DB0.3 is the LRN bit (0 = teach-in), DB0.7 says whether FUNC, TYPE and maker follow.
        if (t.payload.size() != 4 || bits(t, 28, 1) != 0)
            break;
        teachIn.kind = TeachInKind::FourBs;
        if (bits(t, 24, 1) == 1) {
            teachIn.profile = ProfileNumbers{rorg::FourBs, bits(t, 0, 6), bits(t, 6, 7)};
            teachIn.manufacturer = bits(t, 13, 11);
        }
        break;
    case rorg::OneBs:
        // D5-00-01 is the one profile of this telegram type, so its teach-in names it.
        if (t.payload.size() == 1 && bits(t, 4, 1) == 0) {
            teachIn.kind = TeachInKind::OneBs;
            teachIn.profile = ProfileNumbers{rorg::OneBs, 0x00, 0x01};
        }
        break;
    case rorg::Ute:
        // Command 0 is the query a device sends; command 1 is a response meant for another device.
        if (t.payload.size() == 7 && bits(t, 4, 4) == 0) {
            teachIn.kind = TeachInKind::Ute;
            teachIn.uteBidirectional = bits(t, 0, 1) == 1;
            teachIn.uteRequest = bits(t, 2, 2);
            teachIn.manufacturer = bits(t, 29, 3) << 8 | bits(t, 16, 8);
            teachIn.profile = ProfileNumbers{bits(t, 48, 8), bits(t, 40, 8), bits(t, 32, 8)};
        }
        break;
    case rorg::SecureTeachIn:
        teachIn.kind = TeachInKind::Secure;
        break;
    case rorg::Rps:
        teachIn.kind = TeachInKind::Rps;
        break;
    default:
        break;
    }
    return teachIn;
}

QString teachInKindText(TeachInKind kind)
{
    switch (kind) {
    case TeachInKind::None:
        return {};
    case TeachInKind::FourBs:
        return QStringLiteral("4BS teach-in");
    case TeachInKind::OneBs:
        return QStringLiteral("1BS teach-in");
    case TeachInKind::Ute:
        return QStringLiteral("UTE teach-in");
    case TeachInKind::Rps:
        return QStringLiteral("RPS");
    case TeachInKind::Secure:
        return QStringLiteral("secure teach-in");
    }
    return {};
}

QString profileText(const ProfileNumbers& p)
{
    const auto two = [](int n) { return QString::number(n, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3").arg(two(p.rorgNum), two(p.funcNum), two(p.typeNum));
}

} // namespace tessel
