// tessel-cli decode and monitor: a capture typed as text and one saved as raw frames, decoded with a
// configuration; the monitor listening on a pseudo-terminal that the test feeds as the gateway would.
#include "QtPrinters.h"
#include "radio/Esp3.h"
#include "support/PseudoTerminal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int exitCode;
    QString out;
    QString err;
};

CliRun finish(QProcess& p)
{
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

CliRun run(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(QStringLiteral(TESSEL_CLI), args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    return finish(p);
}

const QString radio = QStringLiteral(TESSEL_FIXTURES "/radio/");
const QString catalog = QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml");

QStringList withConfig(const QStringList& args)
{
    return QStringList{QStringLiteral("--catalog"), catalog, QStringLiteral("--config"),
                       radio + QStringLiteral("config")} +
           args;
}

const QString Temperature = QStringLiteral("0x01825A3C A5 -62 dBm 00 00 55 08 status 0x00\n"
                                           "  A5-02-05 Temperature Sensor Range 0°C to +40°C, case 1 (Data telegram)\n"
                                           "    LRN Bit = 1 (Data telegram)\n"
                                           "    Temperature = 26.7 °C [raw 85] [exposed: Position 4, Bit Start 0]\n");

#if defined(TESSEL_HAS_PTY)
QByteArray frame(std::uint8_t type, const char* data, const char* optional = "")
{
    return tessel::esp3Encode(type, QByteArray::fromHex(data), QByteArray::fromHex(optional)).value();
}
#endif

} // namespace

TEST(CliDecode, DecodesTypedTelegramsAndFrames)
{
    const CliRun r = run(QStringList{QStringLiteral("decode")} + withConfig({radio + QStringLiteral("capture.txt")}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(r.out,
              QStringLiteral("0x01825A3C A5 - dBm 00 00 55 08 status 0x00\n"
                             "  A5-02-05 Temperature Sensor Range 0°C to +40°C, case 1 (Data telegram)\n"
                             "    LRN Bit = 1 (Data telegram)\n"
                             "    Temperature = 26.7 °C [raw 85] [exposed: Position 4, Bit Start 0]\n"
                             "0xFEFBF71C F6 -74 dBm 30 status 0x30\n"
                             "  F6-02-01 Light and Blind Control - Application Style 1, case 1 (T21 = 1, NU = 1)\n"
                             "    Rocker 1st action = 1 (Button A0) [exposed: Position 5, Bit Start 0]\n"
                             "    Energy Bow = 1 (pressed)\n"
                             "    Rocker 2nd action = 0 (Button AI)\n"
                             "    2nd Action = 0 (No 2nd action)\n"
                             "0xFEFBF71C F6 - dBm 00 status 0x20\n"
                             "  F6-02-01 Light and Blind Control - Application Style 1, case 2 (T21 = 1, NU = 0)\n"
                             "    Number of buttons pressed simultaneously (other bit combinations are not "
                             "valid) = 0 (no button)\n"
                             "    Energy Bow = 0 (released)\n"
                             "0x0504A1B2 A5 - dBm 08 2F FF 80 status 0x00\n"
                             "  4BS teach-in: A5-02-05 Temperature Sensor Range 0°C to +40°C, manufacturer "
                             "0x7FF\n"));
}

TEST(CliDecode, RawCapturePassesOtherFramesOnAndReportsWhatItDropped)
{
    const CliRun r = run(QStringList{QStringLiteral("decode")} + withConfig({radio + QStringLiteral("capture.esp3")}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("warning: 4 bytes belong to no whole frame\n"));
    EXPECT_EQ(r.out, QStringLiteral("packet type 0x02: 00 FF 80 00 00 | 0A\n") + Temperature +
                         QStringLiteral("packet type 0x04: 02\n"
                                        "0x01A2B3C4 D4 -64 dBm A0 FF 46 00 01 01 D2 status 0x00\n"
                                        "  UTE teach-in: D2-01-01 Type 0x01, manufacturer 0x046\n"));
}

TEST(CliDecode, ReadsStandardInputAsJsonLinesWithoutAConfiguration)
{
    const CliRun r = run(
        {QStringLiteral("decode"), QStringLiteral("--catalog"), catalog, QStringLiteral("--json"), QStringLiteral("-")},
        "A5 00 00 55 08 01 82 5A 3C 00\nnot hex\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("warning: line 2: not hexadecimal bytes\n"));
    EXPECT_EQ(r.out, QStringLiteral("{\"configured\":false,\"data\":\"00005508\",\"entries\":[],\"id\":\"0x01825A3C\","
                                    "\"rorg\":\"A5\",\"status\":0}\n"));
}

TEST(CliDecode, RefusesWhatItCannotRead)
{
    const struct
    {
        QStringList args;
        int exitCode;
        const char* errStart;
    } cases[] = {
        {{QStringLiteral("decode"), QStringLiteral("--catalog"), catalog, radio + QStringLiteral("missing.txt")},
         1,
         "error: '"},
        {{QStringLiteral("decode"), QStringLiteral("--catalog"), radio + QStringLiteral("missing.xml"),
          radio + QStringLiteral("capture.txt")},
         1,
         "error: catalog '"},
        {{QStringLiteral("decode"), QStringLiteral("--config"), radio + QStringLiteral("nowhere"),
          radio + QStringLiteral("capture.txt")},
         1,
         "error: configuration folder '"},
        {{QStringLiteral("decode")}, 2, "Usage:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.startsWith(QLatin1String(c.errStart))) << r.err.toStdString();
    }
}

// A switch taught in during the capture and a sensor set by hand verify and read as their profiles;
// a replay and a sensor whose MAC length is set wrong are said, and the latter fails the run. The
// key that the teach-in carried shows only when asked for, in the telegram's bytes too.
TEST(CliDecode, SecuredTelegramsVerifyOrSayWhy)
{
    const QStringList args{
        QStringLiteral("decode"),   QStringLiteral("--catalog"),      catalog,
        QStringLiteral("--config"), radio + QStringLiteral("secure"), radio + QStringLiteral("secure.txt")};
    const CliRun r = run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("warning: none of the 1 telegrams of 0x01A2B3C5 that need security verified "
                                    "(last: cmac-mismatch)\n"));
    const QStringList out = r.out.split(u'\n');
    const QStringList expected{
        QStringLiteral("0x019EB63B 35 - dBm 24 4B ** ** ** ** ** ** ** status 0x00"),
        QStringLiteral("  secure teach-in (PTM, rocker A): part 1 of 2, waiting for the second"),
        QStringLiteral("0x019EB63B 35 - dBm 40 ** ** ** ** ** ** ** ** ** ** ** status 0x00"),
        QStringLiteral("  secure teach-in (PTM, rocker A): learned 16-bit rolling code, not sent; 3-byte MAC; VAES; "
                       "PTM; rolling code 49407; key hidden"),
        QStringLiteral("0x019EB63B 30 - dBm D0 B5 18 FB status 0x00"),
        QStringLiteral("  security: verified, rolling code 49407 (settings of its teach-in)"),
        QStringLiteral("  inside: F6 30 status 0x30"),
        QStringLiteral("  F6-02-01 Light and Blind Control - Application Style 1, case 1 (T21 = 1, NU = 1)"),
        QStringLiteral("    Rocker 1st action = 1 (Button A0) [exposed: Position 5, Bit Start 0]"),
    };
    EXPECT_EQ(out.mid(0, expected.size()), expected) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("  security: rolling code replayed (settings of its teach-in): rolling "
                                            "code 49408 was accepted before")))
        << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("  security: verified, rolling code 12648430 (settings of the "
                                            "configuration)")))
        << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("  security: it verifies with a 24-bit rolling code not sent and a 3-byte "
                                            "MAC (rolling code 12648430)")))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("45 6E 4F 63"))) << r.out.toStdString();

    const CliRun shown = run(args + QStringList{QStringLiteral("--show-keys")});
    EXPECT_TRUE(shown.out.contains(QStringLiteral("0x019EB63B 35 - dBm 24 4B C0 FF 45 6E 4F 63 65 status 0x00")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("key 45 6E 4F 63 65 61 6E 20 47 6D 62 48 2E 31 33 00")));

    for (const bool showKeys : {false, true}) {
        QStringList jsonArgs = args;
        jsonArgs.insert(1, QStringLiteral("--json"));
        if (showKeys)
            jsonArgs.insert(1, QStringLiteral("--show-keys"));
        const CliRun json = run(jsonArgs);
        const QStringList lines = json.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 7) << json.out.toStdString();
        const QJsonObject learned = QJsonDocument::fromJson(lines[1].toUtf8()).object();
        EXPECT_EQ(learned[QStringLiteral("data")].toString(),
                  showKeys ? QStringLiteral("40616E20476D62482E313300") : QStringLiteral("40**********************"));
        const QJsonObject settings = learned[QStringLiteral("security")][QStringLiteral("learned")].toObject();
        EXPECT_EQ(settings[QStringLiteral("key")].toString(),
                  showKeys ? QStringLiteral("456E4F6365616E20476D62482E313300") : QStringLiteral("hidden"));
        EXPECT_EQ(settings[QStringLiteral("rollCode")].toString(), QStringLiteral("49407"));
        EXPECT_EQ(settings[QStringLiteral("slf")].toString(), QStringLiteral("4B"));
        const QJsonObject pressed =
            QJsonDocument::fromJson(lines[2].toUtf8()).object()[QStringLiteral("security")].toObject();
        EXPECT_EQ(pressed[QStringLiteral("outcome")].toString(), QStringLiteral("verified"));
        EXPECT_EQ(pressed[QStringLiteral("rollingCode")].toInt(), 49407);
        const QJsonObject wrong =
            QJsonDocument::fromJson(lines[6].toUtf8()).object()[QStringLiteral("security")].toObject();
        EXPECT_EQ(wrong[QStringLiteral("outcome")].toString(), QStringLiteral("cmac-mismatch"));
    }
}

// Half a teach-in at the end of a capture, and a teach-in enciphered with a pre-shared key that only
// --psk opens.
TEST(CliDecode, TeachInsLeftHalfOrLockedAreReported)
{
    const CliRun half = run({QStringLiteral("decode"), QStringLiteral("--catalog"), catalog, QStringLiteral("-")},
                            "35 24 4B C0 FF 45 6E 4F 63 65 01 9E B6 3B 00\n");
    EXPECT_EQ(half.exitCode, 1);
    EXPECT_EQ(half.err, QStringLiteral("warning: the secure teach-in of 0x019EB63B stopped after its first part; "
                                       "nothing was learned\n"));

    // One telegram: rolling code 1 and key 00 11 .. FF, enciphered under the pre-shared key "secret"
    // (as the dialog's Key text), 24-bit rolling code not sent, 3-byte MAC, VAES.
    const QByteArray locked = "35 18 8B 63 D5 54 AF 47 E3 1D 8D 08 8A 57 65 EB 78 1A 91 A9 28 70 01 A2 B3 C4 00\n";
    const CliRun noKey =
        run({QStringLiteral("decode"), QStringLiteral("--catalog"), catalog, QStringLiteral("-")}, locked);
    EXPECT_TRUE(noKey.out.contains(QStringLiteral("pre-shared key needed, nothing learned")))
        << noKey.out.toStdString();
    const CliRun opened = run({QStringLiteral("decode"), QStringLiteral("--catalog"), catalog, QStringLiteral("--psk"),
                               QStringLiteral("secret"), QStringLiteral("--show-keys"), QStringLiteral("-")},
                              locked);
    EXPECT_TRUE(opened.out.contains(QStringLiteral("learned 24-bit rolling code, not sent; 3-byte MAC; VAES; rolling "
                                                   "code 1; key 00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF")))
        << opened.out.toStdString();
    EXPECT_EQ(run({QStringLiteral("decode"), QStringLiteral("--catalog"), catalog, QStringLiteral("--psk"),
                   QStringLiteral("a key much too long for a text"), QStringLiteral("-")},
                  locked)
                  .exitCode,
              2);
}

#if defined(TESSEL_HAS_PTY)

TEST(CliMonitor, ListensOnThePortUntilTheCount)
{
    tessel::test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    QProcess p;
    p.start(QStringLiteral(TESSEL_CLI), QStringList{QStringLiteral("monitor"), QStringLiteral("--port"), pty.slave(),
                                                    QStringLiteral("--count"), QStringLiteral("2")} +
                                            withConfig({}));
    // The program asks for the version and the base ID as soon as the port is set up; only then does
    // the line carry bytes unchanged.
    const QByteArray asked = pty.read(16);
    ASSERT_EQ(asked, tessel::esp3CommandFrame(tessel::Esp3Command::ReadVersion) +
                         tessel::esp3CommandFrame(tessel::Esp3Command::ReadIdBase));
    QByteArray version = QByteArray::fromHex("00 020b0100 02060300 0180abcd 45078201");
    version.append(QByteArray("GATEWAYCTRL\0\0\0\0\0", 16));
    ASSERT_TRUE(pty.write(tessel::esp3Encode(0x02, version).value() + frame(0x02, "00ff800000")));
    // Noise, then a telegram split in two writes, an event, and a second telegram that comes in one read
    // with a third, which the count leaves out.
    const QByteArray temperature = frame(0x01, "a500005508 01825a3c 00", "01ffffffff3e00");
    ASSERT_TRUE(pty.write(QByteArray::fromHex("0102") + temperature.left(9)));
    ASSERT_TRUE(pty.write(temperature.mid(9) + frame(0x04, "02")));
    ASSERT_TRUE(
        pty.write(frame(0x01, "f630fefbf71c30", "01ffffffff4a00") + frame(0x01, "f610fee0123430", "01ffffffff5d00")));
    const CliRun r = finish(p);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList err = r.err.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(err.contains(QStringLiteral("stick: GATEWAYCTRL 2.11.1.0 (API 2.6.3.0, chip 0x0180ABCD)")))
        << r.err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("base ID: 0xFF800000"))) << r.err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("warning: 2 bytes dropped so far (0 header and 0 data checksum errors)")))
        << r.err.toStdString();
    // Each line starts with the time of day; the rest is the decode command's output.
    QStringList out = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 4 + 1 + 6) << r.out.toStdString();
    for (const int i : {0, 4, 5}) {
        EXPECT_TRUE(QTime::fromString(out[i].left(12), QStringLiteral("HH:mm:ss.zzz")).isValid())
            << out[i].toStdString();
        out[i].remove(0, 13);
    }
    EXPECT_EQ(out.mid(0, 4).join(u'\n') + u'\n', Temperature);
    EXPECT_EQ(out[4], QStringLiteral("packet type 0x04: 02"));
    EXPECT_EQ(out[5], QStringLiteral("0xFEFBF71C F6 -74 dBm 30 status 0x30"));
}

// On the line as in a capture: a switch teaches itself in and its press verifies; the key stays hidden.
TEST(CliMonitor, SecuredTelegramsVerifyAsTheyCome)
{
    tessel::test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    QProcess p;
    p.start(QStringLiteral(TESSEL_CLI), {QStringLiteral("monitor"), QStringLiteral("--port"), pty.slave(),
                                         QStringLiteral("--count"), QStringLiteral("4"), QStringLiteral("--catalog"),
                                         catalog, QStringLiteral("--config"), radio + QStringLiteral("secure")});
    ASSERT_EQ(pty.read(16).size(), 16);
    ASSERT_TRUE(pty.write(frame(0x01, "35244bc0ff456e4f6365019eb63b00", "01ffffffff3a00") +
                          frame(0x01, "3540616e20476d62482e313300019eb63b00", "01ffffffff3a00") +
                          frame(0x01, "30d0b518fb019eb63b00", "01ffffffff3a00") +
                          frame(0x01, "313eeac4a2dfeaf20e01a2b3c500", "01ffffffff3a00")));
    const CliRun r = finish(p);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("  security: verified, rolling code 49407 (settings of its teach-in)")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("    Rocker 1st action = 1 (Button A0)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("key hidden"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("45 6E 4F"))) << r.out.toStdString();
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("warning: none of the 1 telegrams of 0x01A2B3C5 that need security verified")))
        << r.err.toStdString();
}

TEST(CliMonitor, PortThatGoesAwayOrCannotBeOpenedFails)
{
    {
        tessel::test::PseudoTerminal pty;
        ASSERT_TRUE(pty.ok());
        QProcess p;
        p.start(QStringLiteral(TESSEL_CLI), {QStringLiteral("monitor"), QStringLiteral("--port"), pty.slave(),
                                             QStringLiteral("--catalog"), catalog, QStringLiteral("--json")});
        ASSERT_EQ(pty.read(16).size(), 16);
        pty.closeMaster();
        const CliRun r = finish(p);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("error: port '") + pty.slave() + QStringLiteral("' failed: ")))
            << r.err.toStdString();
    }
    const QTemporaryDir dir;
    const CliRun r = run({QStringLiteral("monitor"), QStringLiteral("--port"), dir.filePath(QStringLiteral("ttyNone")),
                          QStringLiteral("--catalog"), catalog});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be opened"))) << r.err.toStdString();
}

TEST(CliMonitor, StopsAfterTheSeconds)
{
    tessel::test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    QProcess p;
    p.start(QStringLiteral(TESSEL_CLI),
            {QStringLiteral("monitor"), QStringLiteral("--port"), pty.slave(), QStringLiteral("--catalog"), catalog,
             QStringLiteral("--seconds"), QStringLiteral("1")});
    ASSERT_EQ(pty.read(16).size(), 16);
    const CliRun r = finish(p);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
}

// What a support engineer sees with --verbose: the port opened and closed, what the stick said, and
// bytes dropped with the reason; nothing of it without.
TEST(CliMonitor, VerboseTellsThePortTheStickAndWhatWasDropped)
{
    for (const bool verbose : {true, false}) {
        tessel::test::PseudoTerminal pty;
        ASSERT_TRUE(pty.ok());
        QStringList args{QStringLiteral("monitor"), QStringLiteral("--port"),    pty.slave(), QStringLiteral("--count"),
                         QStringLiteral("1"),       QStringLiteral("--catalog"), catalog};
        if (verbose)
            args.prepend(QStringLiteral("--verbose"));
        QProcess p;
        p.start(QStringLiteral(TESSEL_CLI), args);
        ASSERT_EQ(pty.read(16).size(), 16);
        QByteArray version = QByteArray::fromHex("00 020b0100 02060300 0180abcd 45078201");
        version.append(QByteArray("GATEWAYCTRL\0\0\0\0\0", 16));
        // The base ID is refused; noise and a frame whose header checksum is wrong come before the telegram.
        QByteArray badHeader = frame(0x04, "02");
        badHeader[5] = static_cast<char>(badHeader[5] ^ 0x01);
        ASSERT_TRUE(pty.write(tessel::esp3Encode(0x02, version).value() + frame(0x02, "02") +
                              QByteArray::fromHex("0102") + badHeader +
                              frame(0x01, "f630fefbf71c30", "01ffffffff4a00")));
        const CliRun r = finish(p);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList log =
            r.err.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^tessel\\.")));
        if (!verbose) {
            EXPECT_TRUE(log.isEmpty()) << r.err.toStdString();
            continue;
        }
        EXPECT_EQ(log, (QStringList{
                           QStringLiteral("tessel.serial: port %1 opened").arg(pty.slave()),
                           QStringLiteral("tessel.radio: stick GATEWAYCTRL 2.11.1.0 (API 2.6.3.0, chip 0x0180ABCD)"),
                           QStringLiteral("tessel.radio: command 0x08 answered with not supported"),
                           QStringLiteral("tessel.radio: 10 bytes dropped (wrong checksums: 1 header, 0 data; the "
                                          "rest outside any frame)"),
                           QStringLiteral("tessel.serial: port %1 closed").arg(pty.slave()),
                       }))
            << r.err.toStdString();
    }
}

#endif
