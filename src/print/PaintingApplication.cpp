#include "print/PaintingApplication.h"

#include <QGuiApplication>

namespace tessel::print {

std::unique_ptr<QCoreApplication> paintingApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace tessel::print
