#include "gui/app/TFDivezaRavaDudo.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));

    // The main window comes first: every later window reads the language table and the software
    // code that its creation sets up.
    tessel::gui::TFDivezaRavaDudo mainWindow(QCoreApplication::applicationDirPath());
    mainWindow.createWindows();
    // Windows open centred on the screen; the dialogs open centred over the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.move(screen->availableGeometry().center() - mainWindow.rect().center());
    mainWindow.show();
    // After the first paint, so that the box stands over the window it concerns.
    QTimer::singleShot(0, &mainWindow, &tessel::gui::TFDivezaRavaDudo::reportCatalogProblem);
    return QApplication::exec();
}
