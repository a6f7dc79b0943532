#pragma once

// A tour of every window as a user makes it: a program folder with a remembered configuration, and a
// way to click a button and act inside the modal window that it opens. Shared by the window tests
// that walk through the whole program.

#include "gui/enocean/TFEnOcean_SetAccess2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace tessel::gui::tour {

inline const QString ShippedLanguages = QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE");
inline const QString ImageFixtures = QStringLiteral(TESSEL_FIXTURES "/image");
inline const QString DeviceListFixture = QStringLiteral(TESSEL_FIXTURES "/import/calc_de.csv");

inline bool copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    return QFile::copy(from, to);
}

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A program folder with the shipped languages, a catalog and a remembered configuration of one device
// with two variables, so that every step has something to show. The device address is on loopback.
inline bool makeProgramFolder(const QDir& root)
{
    const QDir languages(ShippedLanguages);
    for (const QString& name : languages.entryList(QDir::Files)) {
        if (!copyFile(languages.filePath(name), root.filePath(QStringLiteral("LANGUAGE/") + name)))
            return false;
    }
    for (const char* name : {"ParGen.xml", "EnOcean.xml"}) {
        if (!copyFile(ImageFixtures + QStringLiteral("/plant/") + QLatin1String(name),
                      root.filePath(QStringLiteral("PROJECTS/Plant/") + QLatin1String(name))))
            return false;
    }
    return copyFile(ImageFixtures + QStringLiteral("/eep.xml"), root.filePath(QStringLiteral("CAT_EnOcean/eep.xml"))) &&
           writeFile(root.filePath(QStringLiteral("Tessel.xml")),
                     "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj>"
                     "<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></Conf_Settings>");
}

// Clicks button and, once the window it shows is the modal one on top, runs inside (which may open
// windows over it the same way), then closes the window unless inside did. Gives the object name of
// the window that opened; empty when none did within ten seconds.
inline QString openAndClose(QAbstractButton* button, const std::function<void(QDialog*)>& inside = {})
{
    QWidget* const under = QApplication::activeModalWidget();
    QString opened;
    QTimer poll;
    poll.setInterval(5);
    const QDeadlineTimer deadline(10000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool fresh = shown && shown != under;
        if (!fresh && !deadline.hasExpired())
            return;
        poll.stop();
        if (!fresh)
            return;
        opened = shown->objectName();
        if (inside)
            inside(shown);
        if (shown->isVisible())
            shown->reject();
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return opened;
}

inline QAbstractButton* button(const QWidget* window, const char* name)
{
    auto* found = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no button %s", qPrintable(window->objectName()), name);
    return found;
}

// Step 3 and every window it opens: the device and variable dialogs over the first device, the
// variable map, Learn devices, Monitor and the preview of a device list to import; inside runs in
// each of them as in openAndClose.
inline QStringList openStepThreeWindows(QDialog* access, const std::function<void(QDialog*)>& inside = {})
{
    auto* devices = access->findChild<QListWidget*>(QStringLiteral("LB_ID_Devices_List"));
    if (!devices || devices->count() == 0)
        return {QStringLiteral("<no device listed>")};
    QTest::mouseClick(devices->viewport(), Qt::LeftButton, Qt::NoModifier,
                      devices->visualItemRect(devices->item(0)).center());
    QStringList opened;
    for (const char* name :
         {"Btn_Modify_Device", "Btn_Add_Variable", "Btn_Variable_Map", "Btn_Learn_Devices", "Btn_Radio_Monitor"})
        opened.append(openAndClose(button(access, name), inside));
    if (auto* setAccess = qobject_cast<TFEnOcean_SetAccess2*>(access)) {
        setAccess->setImportChooser([](QWidget*, const QString&, const QString&) { return DeviceListFixture; });
        opened.append(openAndClose(button(access, "Btn_Import_Devices"), inside));
    }
    return opened;
}

} // namespace tessel::gui::tour
