#pragma once

// Shared by the EnOcean model and file tests.

#include "enocean/TDevice_EnOcean.h"

#include <QString>

#include <string>

namespace tessel {

// A readable dump of everything the model holds, so a failed comparison shows what differs.
inline std::string describe(const TDeviceList& devices)
{
    QString s;
    const auto entries = [&s](const char* list, const TRorFunTypList& items) {
        for (const auto& e : items) {
            s += QStringLiteral("  %1 %2/%3/%4\n")
                     .arg(QString::fromLatin1(list))
                     .arg(e->RorgNum)
                     .arg(e->FuncNum)
                     .arg(e->TypeNum);
            for (const auto& v : e->VariableList)
                s += QStringLiteral("    case %1 [%2] offs %3 size %4 pos %5 bit %6\n")
                         .arg(v->CaseIndex)
                         .arg(v->Data)
                         .arg(v->BitOffs)
                         .arg(v->BitSize)
                         .arg(v->Position)
                         .arg(v->BitStart);
        }
    };
    for (const auto& d : devices) {
        s += QStringLiteral("device [%1] %2 [%3] [%4] %5 %6 %7 %8 %9\n")
                 .arg(d->Id)
                 .arg(d->Secure_Type)
                 .arg(d->Key, d->RollCode)
                 .arg(d->RollCodeAlg)
                 .arg(d->RollCodeTx)
                 .arg(d->CMACAlg)
                 .arg(d->DataCript)
                 .arg(d->PTM);
        entries("uni", d->UnidirectionalList);
        entries("sack", d->SmartACKList);
    }
    return s.toStdString();
}

} // namespace tessel
