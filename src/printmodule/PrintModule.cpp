#include "print/PrintModule.h"
#include "print/MapPdf.h"
#include "print/PaintingApplication.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const tessel::print::PrintFunctions* tessel_print_functions()
{
    static const tessel::print::PrintFunctions functions{
        tessel::print::PrintInterfaceStamp, &tessel::print::paintingApplication, &tessel::print::writeMapPdf};
    return &functions;
}
