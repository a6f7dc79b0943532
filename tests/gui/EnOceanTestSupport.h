#pragma once

// Shared by the EnOcean window tests: the access window with its two dialogs over a temporary
// configuration folder and the small catalog of the fixtures, and a way to act inside a dialog
// that a flow shows modally.

#include "app/AppValues.h"
#include "catalog/UEnOcean_Catalog.h"
#include "gui/enocean/TFEnOcean_Device.h"
#include "gui/enocean/TFEnOcean_SetAccess2.h"
#include "gui/enocean/TFEnOcean_Variable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace enocean_test {

using namespace tessel;
using namespace tessel::gui;

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QByteArray fixture(const char* name)
{
    return readFile(QStringLiteral(TESSEL_FIXTURES "/access/") + QString::fromLatin1(name));
}

inline void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

// The control of window with this object name. The search skips the controls of dialogs that the
// window owns, as both have a Btn_OK.
template <typename T> T* control(const QWidget& window, const char* name)
{
    const auto ownedByWindow = [&window](const QObject* object) {
        for (const QObject* p = object->parent(); p; p = p->parent()) {
            if (qobject_cast<const QDialog*>(p))
                return p == &window;
        }
        return false;
    };
    for (T* found : window.findChildren<T*>(QString::fromLatin1(name))) {
        if (ownedByWindow(found))
            return found;
    }
    qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(), name);
}

#define ENOCEAN_CONTROL(type, name) type* const name = control<type>(window, #name)

// The controls of each window, found by their object names; the windows keep their members private.
struct AccessControls
{
    const QWidget& window;
    ENOCEAN_CONTROL(TitlePanel, P_Title);
    ENOCEAN_CONTROL(QFrame, PEnOcean_ID);
    ENOCEAN_CONTROL(QLabel, L_ID_Devices_List);
    ENOCEAN_CONTROL(QListWidget, LB_ID_Devices_List);
    ENOCEAN_CONTROL(FlatButton, Btn_Add_Device);
    ENOCEAN_CONTROL(FlatButton, Btn_Remove_Device);
    ENOCEAN_CONTROL(FlatButton, Btn_Modify_Device);
    ENOCEAN_CONTROL(QMenu, PM_Device_EnOcean);
    ENOCEAN_CONTROL(QAction, AddEnOceanDevice1);
    ENOCEAN_CONTROL(QAction, RemoveEnOceanDevice1);
    ENOCEAN_CONTROL(QAction, ModifyEnOceanDevice1);
    ENOCEAN_CONTROL(QSplitter, Splitter1);
    ENOCEAN_CONTROL(QTabBar, CT_Uni_Smart_Remote);
    ENOCEAN_CONTROL(QTreeWidget, TW_UniSmart_EEP);
    ENOCEAN_CONTROL(QSplitter, Splitter2);
    ENOCEAN_CONTROL(QTableWidget, ASG_EEP_Var);
    ENOCEAN_CONTROL(FlatButton, Btn_Add_Variable);
    ENOCEAN_CONTROL(FlatButton, Btn_Remove_Variable);
    ENOCEAN_CONTROL(FlatButton, Btn_Modify_Variable);
    ENOCEAN_CONTROL(ButtonPanel, P_Button);
    ENOCEAN_CONTROL(FlatButton, Btn_OK);
    ENOCEAN_CONTROL(FlatButton, Btn_Cancel);
};

struct DeviceControls
{
    const QWidget& window;
    ENOCEAN_CONTROL(TitlePanel, P_Title);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_ID);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_IdReading);
    ENOCEAN_CONTROL(QLineEdit, E_DevEnOcean_ID);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_SecType);
    ENOCEAN_CONTROL(QComboBox, CB_DevEnOcean_SecType);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_Key);
    ENOCEAN_CONTROL(QLineEdit, E_DevEnOcean_Secure_Key);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_KeyCount);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_KeyHint);
    ENOCEAN_CONTROL(QToolButton, Btn_DevEnOcean_Secure_KeyShow);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_KeyBytes);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_Warning);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_RollCode);
    ENOCEAN_CONTROL(QLineEdit, E_DevEnOcean_Secure_RollCode);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_RollCodeAlg);
    ENOCEAN_CONTROL(QComboBox, CB_DevEnOcean_Secure_RollCodeAlg);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_RollCodeTx);
    ENOCEAN_CONTROL(QComboBox, CB_DevEnOcean_Secure_RollCodeTx);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_CMACAlg);
    ENOCEAN_CONTROL(QComboBox, CB_DevEnOcean_Secure_CMACAlg);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_DataEnc);
    ENOCEAN_CONTROL(QComboBox, CB_DevEnOcean_Secure_DataEnc);
    ENOCEAN_CONTROL(QLabel, L_DevEnOcean_Secure_PTM);
    ENOCEAN_CONTROL(QComboBox, CB_DevEnOcean_Secure_PTM);
    ENOCEAN_CONTROL(ButtonPanel, P_Button);
    ENOCEAN_CONTROL(FlatButton, Btn_OK);
    ENOCEAN_CONTROL(FlatButton, Btn_Cancel);
};

struct VariableControls
{
    const QWidget& window;
    ENOCEAN_CONTROL(TitlePanel, P_Title);
    ENOCEAN_CONTROL(QLabel, L_EEP);
    ENOCEAN_CONTROL(QLabel, L_EEP_RORG);
    ENOCEAN_CONTROL(QComboBox, CB_EEP_Rorg);
    ENOCEAN_CONTROL(QLabel, L_EEP_FUNC);
    ENOCEAN_CONTROL(QComboBox, CB_EEP_Func);
    ENOCEAN_CONTROL(QLabel, L_EEP_TYPE);
    ENOCEAN_CONTROL(QComboBox, CB_EEP_Type);
    ENOCEAN_CONTROL(QLabel, L_Variable);
    ENOCEAN_CONTROL(QLabel, L_Var_CASE);
    ENOCEAN_CONTROL(QComboBox, CB_Var_Case);
    ENOCEAN_CONTROL(QLabel, L_Var_Variable);
    ENOCEAN_CONTROL(QComboBox, CB_Var_Variable);
    ENOCEAN_CONTROL(QLabel, L_Var_Position);
    ENOCEAN_CONTROL(QLineEdit, E_Var_Position);
    ENOCEAN_CONTROL(QLabel, L_Var_PlaceNote);
    ENOCEAN_CONTROL(QLabel, L_Var_BitStart);
    ENOCEAN_CONTROL(QComboBox, CB_Var_BitStart);
    ENOCEAN_CONTROL(ButtonPanel, P_Button);
    ENOCEAN_CONTROL(FlatButton, Btn_OK);
    ENOCEAN_CONTROL(FlatButton, Btn_Cancel);
};

#undef ENOCEAN_CONTROL

struct AccessFixture
{
    QTemporaryDir dir;
    AppValues values;
    std::unique_ptr<TFEnOcean_SetAccess2> window;
    TFEnOcean_Device* deviceDialog = nullptr;
    TFEnOcean_Variable* variableDialog = nullptr;

    // file: the EnOcean.xml to start from (none when null); withCatalog false gives an empty catalog.
    explicit AccessFixture(const QByteArray& file = {}, bool withCatalog = true)
    {
        values.catalog = std::make_unique<TCatalog_EnOcean>();
        if (withCatalog)
            values.catalog->Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/access/eep.xml"));
        values.enOceanPath = dir.filePath(QStringLiteral("EnOcean.xml"));
        if (!file.isNull())
            writeFile(values.enOceanPath, file);
        window = std::make_unique<TFEnOcean_SetAccess2>(values, nullptr);
        deviceDialog = new TFEnOcean_Device(values, window.get());
        variableDialog = new TFEnOcean_Variable(values, window->model(), window.get());
        window->setDialogs(deviceDialog, variableDialog);
    }

    QString path() const { return values.enOceanPath; }
    TFEnOcean_SetAccess2& w() { return *window; }
    TDeviceList& devices() { return window->devList(); }

    bool open()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

// Runs action once dialog is the modal window on top (from inside the loop of its exec()), then
// closes the dialog if the action left it open, so that a failed check cannot hang the test.
// The returned flag tells whether the action ran.
inline std::shared_ptr<bool> whenModal(QDialog* dialog, std::function<void()> action)
{
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer();
    timer->setInterval(5);
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, [timer, dialog, action, ran, deadline] {
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            // Whatever stands open instead would keep the test waiting for ever.
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                open->reject();
            return;
        }
        if (!dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        timer->stop();
        timer->deleteLater();
        *ran = true;
        action();
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
    return ran;
}

inline void clickDevice(TFEnOcean_SetAccess2& w, int row)
{
    QListWidget* list = AccessControls{w}.LB_ID_Devices_List;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

// The node of an entry (variable -1) or of one of its variables; the root for entry -1.
inline QTreeWidgetItem* treeNode(TFEnOcean_SetAccess2& w, int entry, int variable = -1)
{
    QTreeWidgetItem* node = AccessControls{w}.TW_UniSmart_EEP->topLevelItem(0);
    if (node && entry >= 0)
        node = node->child(entry);
    if (node && variable >= 0)
        node = node->child(variable);
    return node;
}

inline void clickTree(TFEnOcean_SetAccess2& w, QTreeWidgetItem* node)
{
    QTreeWidget* tree = AccessControls{w}.TW_UniSmart_EEP;
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
}

inline QStringList treeTexts(TFEnOcean_SetAccess2& w)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(AccessControls{w}.TW_UniSmart_EEP); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        texts.append(QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0));
    }
    return texts;
}

inline QStringList gridValues(TFEnOcean_SetAccess2& w)
{
    QTableWidget* grid = AccessControls{w}.ASG_EEP_Var;
    QStringList values;
    for (int row : {1, 2, 3, 5, 6, 7, 8})
        values.append(grid->item(row, 1)->text());
    return values;
}

} // namespace enocean_test
