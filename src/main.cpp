#include "gui/app/TFDivezaRavaDudo.h"

#include <QApplication>
#include <QScreen>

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
    return QApplication::exec();
}
