#pragma once

#include <QCoreApplication>

#include <memory>

namespace tessel::print {

// The application object a headless program needs to paint (fonts, the PDF writer): a Qt Gui
// application on the offscreen platform unless QT_QPA_PLATFORM names another, so that printing
// works where there is no display.
std::unique_ptr<QCoreApplication> paintingApplication(int& argc, char** argv);

} // namespace tessel::print
