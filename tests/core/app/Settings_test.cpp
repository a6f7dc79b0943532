#include "QtPrinters.h"
#include "support/Results.h"

#include "app/AppValues.h"
#include "app/UComon.h"
#include "app/UConfigurations.h"
#include "app/USettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessel;

namespace {

class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override { values.initFolders(dir.path()); }
    void writeSettings(const QByteArray& content)
    {
        QFile f(values.settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void expectDefaults()
    {
        EXPECT_EQ(values.nameConf, QString());
        EXPECT_EQ(values.ipAddress, QStringLiteral("192.168.2.205"));
        EXPECT_EQ(values.language, QStringLiteral("English"));
        EXPECT_FALSE(values.enableInternet);
        EXPECT_FALSE(values.enableUpdate);
        EXPECT_FALSE(values.enableJumpFieldTables);
        EXPECT_FALSE(values.doubleClickAutoSize);
    }
    QTemporaryDir dir;
    AppValues values;
};

TEST_F(SettingsFile, FirstStartCreatesTheFoldersAndUsesDefaults)
{
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE", "CAT_EnOcean"})
        EXPECT_TRUE(QDir(dir.filePath(QString::fromLatin1(sub))).exists()) << sub;
    values.ipAddress = QStringLiteral("stale");
    Read_Setting(values);
    expectDefaults();
    EXPECT_FALSE(values.versionCheckEnabled());
}

TEST_F(SettingsFile, RoundTripKeepsEveryValueAsHeld)
{
    values.nameConf = QStringLiteral(" Plant <&> \u00e4 ");
    values.ipAddress = QStringLiteral("10.0.0.1 ");
    values.language = QStringLiteral("Deutsch");
    values.enableInternet = true;
    values.enableUpdate = false;
    values.enableJumpFieldTables = true;
    values.doubleClickAutoSize = true;
    ASSERT_EQ(tessel::testing::messageOf(Save_Setting(values)), QString());

    AppValues reread;
    reread.initFolders(dir.path());
    Read_Setting(reread);
    EXPECT_EQ(reread.nameConf, values.nameConf);
    EXPECT_EQ(reread.ipAddress, values.ipAddress);
    EXPECT_EQ(reread.language, QStringLiteral("Deutsch"));
    EXPECT_TRUE(reread.enableInternet);
    EXPECT_FALSE(reread.enableUpdate);
    EXPECT_TRUE(reread.enableJumpFieldTables);
    EXPECT_TRUE(reread.doubleClickAutoSize);
}

// A configuration folder may be called " ": its name has to come back as it went out, or the
// remembered configuration is silently forgotten at the next start.
TEST_F(SettingsFile, EveryKindOfTextComesBackAsWritten)
{
    const QString texts[] = {QStringLiteral(" "),
                             QStringLiteral("   "),
                             QStringLiteral("\t"),
                             QStringLiteral(" \t\n "),
                             QStringLiteral(" a "),
                             QStringLiteral("]]>"),
                             QStringLiteral("<![CDATA[x]]>"),
                             QStringLiteral("a\"'<>&b"),
                             QString::fromUtf8("\u00c4\u4e2d\U0001F600"),
                             QString()};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        values.nameConf = text;
        values.ipAddress = text;
        values.language = text;
        ASSERT_EQ(tessel::testing::messageOf(Save_Setting(values)), QString());
        AppValues reread;
        reread.initFolders(dir.path());
        Read_Setting(reread);
        EXPECT_EQ(reread.nameConf, text);
        EXPECT_EQ(reread.ipAddress, text);
        EXPECT_EQ(reread.language, text);
    }
}

TEST_F(SettingsFile, WritesTheDocumentInItsFixedShape)
{
    values.nameConf.clear();
    values.enableUpdate = true;
    const QByteArray expected = "<Conf_Settings>\n"
                                "  <lastproj>\n    <projectname></projectname>\n  </lastproj>\n"
                                "  <lastipadd>\n    <ipaddress>192.168.2.205</ipaddress>\n  </lastipadd>\n"
                                "  <lastlang>\n    <language>English</language>\n  </lastlang>\n"
                                "  <lastinternet>\n    <enable_internet>0</enable_internet>\n"
                                "    <enable_update>1</enable_update>\n"
                                "    <enable_jump_field_tables>0</enable_jump_field_tables>\n"
                                "    <Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n  </lastinternet>\n"
                                "</Conf_Settings>\n";
    EXPECT_EQ(settingsDocument(values).toStdString(), expected.toStdString());
}

// The radio windows' port is Tessel's own element: written after the others only once a port was used,
// saved without taking along what the program holds but has not saved, and absent in older files.
TEST_F(SettingsFile, LastPortIsAnElementOfItsOwnSavedAlone)
{
    values.language = QStringLiteral("Deutsch");
    ASSERT_EQ(tessel::testing::messageOf(Save_Setting(values)), QString());
    QFile file(values.settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Held in memory but not saved: the port's save leaves them as the file has them.
    values.language = QStringLiteral("Italiano");
    values.nameConf = QStringLiteral("Unsaved");
    for (const QString& port : {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("COM12"), QStringLiteral(" a<&> ")}) {
        SCOPED_TRACE(port.toStdString());
        values.lastPort = port;
        ASSERT_EQ(tessel::testing::messageOf(saveLastPort(values)), QString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        file.close();
        const QByteArray tail = "</Conf_Settings>\n";
        EXPECT_EQ(after.left(before.size() - tail.size()), before.left(before.size() - tail.size()));
        EXPECT_TRUE(after.contains("  <lastport>\n    <port>"));
        AppValues reread;
        reread.initFolders(dir.path());
        Read_Setting(reread);
        EXPECT_EQ(reread.lastPort, port);
        EXPECT_EQ(reread.language, QStringLiteral("Deutsch"));
        EXPECT_EQ(reread.nameConf, QString());
    }

    // A file from before the element, or one whose element holds elements, remembers no port.
    for (const char* content : {"<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
                                "<C><lastport><port><b/></port></lastport></C>"}) {
        writeSettings(content);
        values.lastPort = QStringLiteral("stale");
        Read_Setting(values);
        EXPECT_EQ(values.lastPort, QString()) << content;
    }
}

struct ReadCase
{
    const char* name;
    const char* content;
    bool internet;
    bool update;
    bool doubleClick;
    const char* ip;
};

TEST_F(SettingsFile, TrickyFilesReadValueByValue)
{
    const ReadCase cases[] = {
        {"internet without update",
         "<Conf_Settings><lastinternet><enable_internet>1</enable_internet></lastinternet>"
         "</Conf_Settings>",
         true, false, false, "192.168.2.205"},
        {"other root name",
         "<Whatever><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd><lastinternet>"
         "<enable_update>1</enable_update></lastinternet></Whatever>",
         false, true, false, "1.2.3.4"},
        {"small letters are another name",
         "<C><lastinternet><double_click_auto_size>1</double_click_auto_size>"
         "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></C>",
         false, false, false, "192.168.2.205"},
        {"only exactly 1 is on",
         "<C><lastinternet><enable_internet> 1</enable_internet><enable_update>true"
         "</enable_update><Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></C>",
         false, false, true, "192.168.2.205"},
        {"a comment first is the root", "<!-- x --><C><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd></C>", false,
         false, false, "192.168.2.205"},
        {"element holding elements", "<C><lastipadd><ipaddress><b/></ipaddress></lastipadd></C>", false, false, false,
         "192.168.2.205"},
        {"not well-formed", "<C><lastipadd><ipaddress>1.2.3.4</ipaddress>", false, false, false, "192.168.2.205"},
        {"binary junk", "\x01\x02\xff\xfe<<<", false, false, false, "192.168.2.205"},
        {"empty file", "", false, false, false, "192.168.2.205"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.content);
        Read_Setting(values);
        EXPECT_EQ(values.enableInternet, c.internet);
        EXPECT_EQ(values.enableUpdate, c.update);
        EXPECT_EQ(values.doubleClickAutoSize, c.doubleClick);
        EXPECT_EQ(values.ipAddress, QString::fromLatin1(c.ip));
        EXPECT_EQ(values.language, QStringLiteral("English"));
    }
}

TEST_F(SettingsFile, AFailedWriteKeepsThePreviousFileAndSaysWhy)
{
    ASSERT_EQ(tessel::testing::messageOf(Save_Setting(values)), QString());
    const QString path = values.settingsPath();
    // A folder where the file's temporary sibling would go makes the write fail for root too.
    AppValues broken;
    broken.programFolder = QDir(dir.path()).filePath(QStringLiteral("Tessel.xml/nested"));
    EXPECT_NE(tessel::testing::messageOf(Save_Setting(broken)), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<Conf_Settings>"));
}

TEST_F(SettingsFile, RememberedConfigurationIsKeptOnlyWhenItsPlainFolderExists)
{
    QDir(values.projectsFolder).mkdir(QStringLiteral("Plant"));
    QDir(dir.path()).mkdir(QStringLiteral("Outside"));
    struct Case
    {
        const char* name;
        bool kept;
    };
    for (const Case c : {Case{"Plant", true}, Case{"Gone", false}, Case{"../Outside", false}, Case{"..", false},
                         Case{"", false}, Case{"Plant/", false}}) {
        values.nameConf = QString::fromLatin1(c.name);
        values.validateRememberedConfiguration();
        values.Set_Files();
        EXPECT_EQ(values.hasActiveConfiguration(), c.kept) << c.name;
        if (c.kept) {
            // The program keeps native paths (backslashes on Windows).
            const QDir projects(values.projectsFolder);
            EXPECT_EQ(values.folderConf, QDir::toNativeSeparators(projects.filePath(QStringLiteral("Plant"))));
            EXPECT_EQ(values.parGenPath,
                      QDir::toNativeSeparators(projects.filePath(QStringLiteral("Plant/ParGen.xml"))));
            EXPECT_EQ(values.enOceanPath,
                      QDir::toNativeSeparators(projects.filePath(QStringLiteral("Plant/EnOcean.xml"))));
        } else {
            EXPECT_EQ(values.nameConf, QString());
            EXPECT_EQ(values.parGenPath, QString());
        }
    }
}

struct SplitCase
{
    const char* text;
    bool valid;
    std::array<const char*, 4> parts;
};

TEST(SplitIpAddress, SplitsAndValidates)
{
    const SplitCase cases[] = {
        {" 192.168.2.205 ", true, {"192", "168", "2", "205"}},
        {"192.168.002.010", true, {"192", "168", "002", "010"}},
        {"192 . 168 .2. 5", true, {"192", "168", "2", "5"}},
        {"0x10.0.0.255", true, {"0x10", "0", "0", "255"}},
        {"192.168.2", false, {}},
        {"192.168.2.256", false, {}},
        {"1.2.3.4.5", false, {}},
        {"-1.2.3.4", false, {}},
        {"a.b.c.d", false, {}},
        {"", false, {}},
        {"...", false, {}},
    };
    for (const SplitCase& c : cases) {
        const SplitIp split = Split_IP_Address(QString::fromLatin1(c.text));
        EXPECT_EQ(split.valid, c.valid) << c.text;
        if (c.valid) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(split.parts[i], QString::fromLatin1(c.parts[i])) << c.text;
        }
    }
}

class Configurations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        projects = dir.filePath(QStringLiteral("PROJECTS"));
        QDir().mkdir(projects);
    }
    QTemporaryDir dir;
    QString projects;
};

TEST_F(Configurations, CreatesTheFolderWithItsBinSubFolder)
{
    EXPECT_EQ(createConfiguration(projects, QStringLiteral(" Plant 1 ")), CreateResult::Created);
    EXPECT_TRUE(QDir(projects).exists(QStringLiteral(" Plant 1 /bin")));
    EXPECT_EQ(
        QDir(QDir(projects).filePath(QStringLiteral(" Plant 1 "))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("bin")});
}

TEST_F(Configurations, RefusesWithTheRightText)
{
    ASSERT_EQ(createConfiguration(projects, QStringLiteral("Plant")), CreateResult::Created);
    QFile(QDir(projects).filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    struct Case
    {
        QString name;
        int text;
    };
    const Case cases[] = {
        {QString(), 107},
        {QStringLiteral("Plant"), 106},
        {QStringLiteral("PLANT"), 106}, // equal but for letter case
        {QStringLiteral("file"), 106},
        {QStringLiteral("../escape"), 105},
        {QStringLiteral("a/b"), 105},
        {QStringLiteral("a\\b"), 105},
        {QStringLiteral(".."), 105},
        {QStringLiteral("."), 105},
        {QStringLiteral("tab\there"), 105},
    };
    for (const Case& c : cases)
        EXPECT_EQ(createResultText(createConfiguration(projects, c.name)), c.text) << c.name.toStdString();
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("escape")));
    EXPECT_EQ(QDir(projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Plant")});
}

TEST_F(Configurations, ListsFoldersOnlyInNameOrderAndSearchesFoldingAToZ)
{
    for (const char* name : {"b", "A", "PROJ", "\u00c4x"})
        QDir(projects).mkdir(QString::fromUtf8(name));
    QFile(QDir(projects).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    const QStringList list = Load_Existing_Configuration(projects);
    EXPECT_EQ(list, (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("PROJ"),
                                 QString::fromUtf8("\u00c4x")}));
    EXPECT_EQ(list.at(Search_Open_Conf(list, QStringLiteral("proj"))), QStringLiteral("PROJ"));
    EXPECT_EQ(list.at(Search_Open_Conf(list, QStringLiteral("a"))), QStringLiteral("A"));
    EXPECT_EQ(Search_Open_Conf(list, QString::fromUtf8("\u00e4x")), -1); // only a to z fold
    EXPECT_EQ(Search_Open_Conf(list, QString()), -1);
}

} // namespace
