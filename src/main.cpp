#include "gui/app/TFDivezaRavaDudo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(tessel::AppValues::SwCode));

    // The main window comes first: every later window reads the language table and the software
    // code that its creation sets up.
    tessel::gui::TFDivezaRavaDudo mainWindow(QCoreApplication::applicationDirPath());
    mainWindow.createWindows();
    mainWindow.show();
    return QApplication::exec();
}
