#include "app/UComon.h"

#include "common/IntConv.h"
#include "common/Text.h"

namespace tessel {

SplitIp Split_IP_Address(const QString& address)
{
    SplitIp result;
    QString rest = trimText(address);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return result;
        result.parts[i] = trimText(QStringView(rest).left(dot));
        rest = trimText(QStringView(rest).mid(dot + 1));
    }
    result.parts[3] = rest;
    bool valid = true;
    for (const QString& part : result.parts) {
        const int value = strToIntDef(part, 1000);
        if (value < 0 || value > 255)
            valid = false;
    }
    result.valid = valid;
    return result;
}

} // namespace tessel
