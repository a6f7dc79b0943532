// The gateway's serial protocol: frames cut from a byte stream however it arrives (noise, bad
// checksums, frames split anywhere, the longest frames), the frames we write, the stick's answers
// and the radio telegram inside a frame.
#include "radio/Esp3.h"
#include "radio/Telegram.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;

namespace {

QByteArray frame(std::uint8_t type, const QByteArray& data, const QByteArray& optional = {})
{
    return esp3Encode(type, data, optional).value();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A 4BS telegram from 0x01825A3C with the optional data of a receiving stick (-62 dBm).
const QByteArray Telegram = frame(0x01, hex("a5 08 28 0a 80 01825a3c 00"), hex("01 ffffffff 3e 00"));
const QByteArray Event = frame(0x04, hex("02"));

QByteArray withBadHeaderCrc(QByteArray f)
{
    f[5] = static_cast<char>(f[5] ^ 0x01);
    return f;
}

QByteArray withBadDataCrc(QByteArray f)
{
    f[f.size() - 1] = static_cast<char>(f[f.size() - 1] ^ 0x80);
    return f;
}

struct ReaderCase
{
    const char* name;
    std::vector<QByteArray> chunks; // fed one after the other
    std::vector<QByteArray> frames; // the frames expected, encoded
    Esp3Counts counts;
    qsizetype pending = 0;
};

std::vector<QByteArray> splitEvery(const QByteArray& bytes, qsizetype n)
{
    std::vector<QByteArray> parts;
    for (qsizetype i = 0; i < bytes.size(); i += n)
        parts.push_back(bytes.mid(i, n));
    return parts;
}

const QByteArray Longest = frame(0x0A, QByteArray(Esp3MaxData, '\x55'), QByteArray(Esp3MaxOptional, '\x55'));

class Esp3ReaderTable : public testing::TestWithParam<ReaderCase>
{
};

TEST_P(Esp3ReaderTable, CutsTheStreamIntoFrames)
{
    const ReaderCase& c = GetParam();
    Esp3Reader reader;
    std::vector<QByteArray> got;
    for (const QByteArray& chunk : c.chunks) {
        for (const Esp3Frame& f : reader.feed(chunk))
            got.push_back(esp3Encode(f));
    }
    EXPECT_EQ(got, c.frames);
    EXPECT_EQ(reader.counts().frames, c.counts.frames);
    EXPECT_EQ(reader.counts().droppedBytes, c.counts.droppedBytes);
    EXPECT_EQ(reader.counts().headerCrcErrors, c.counts.headerCrcErrors);
    EXPECT_EQ(reader.counts().dataCrcErrors, c.counts.dataCrcErrors);
    EXPECT_EQ(reader.pending(), c.pending);
}

const qsizetype TelegramSize = Telegram.size();

INSTANTIATE_TEST_SUITE_P(
    Stream, Esp3ReaderTable,
    testing::Values(
        ReaderCase{"two_frames_in_one_read", {Telegram + Event}, {Telegram, Event}, {2, 0, 0, 0}},
        ReaderCase{"byte_by_byte", splitEvery(Telegram + Event, 1), {Telegram, Event}, {2, 0, 0, 0}},
        ReaderCase{"split_inside_the_header", {Telegram.left(3), Telegram.mid(3)}, {Telegram}, {1, 0, 0, 0}},
        ReaderCase{"garbage_before_and_between",
                   {hex("00 ff 13") + Telegram + hex("aa bb") + Event},
                   {Telegram, Event},
                   {2, 5, 0, 0}},
        // A lone sync byte in noise: its header fails, and the real frame right after still comes.
        ReaderCase{"false_sync_in_noise", {hex("55 01 02 03 04 05") + Telegram}, {Telegram}, {1, 6, 1, 0}},
        ReaderCase{"bad_header_crc_then_good_frame",
                   {withBadHeaderCrc(Telegram) + Event},
                   {Event},
                   {1, static_cast<std::uint64_t>(TelegramSize), 1, 0}},
        // The broken frame's bytes are searched again, so only the sync byte is charged to the CRC.
        ReaderCase{"bad_data_crc_then_good_frame",
                   {withBadDataCrc(Telegram), Event},
                   {Event},
                   {1, static_cast<std::uint64_t>(TelegramSize), 0, 1}},
        // A header whose checksum happens to fit and that claims more bytes than follow holds the
        // reader only until the bytes it claims are there; the frames inside are not lost.
        ReaderCase{"fake_header_swallows_nothing",
                   {frame(0x01, QByteArray(20, '\0')).left(6) + Event + Telegram + QByteArray(30, '\0')},
                   {Event, Telegram},
                   {2, 6 + 30, 0, 1}},
        ReaderCase{"incomplete_frame_waits", {Telegram.left(TelegramSize - 1)}, {}, {0, 0, 0, 0}, TelegramSize - 1},
        ReaderCase{"empty_data_and_optional", {frame(0x04, {})}, {frame(0x04, {})}, {1, 0, 0, 0}},
        ReaderCase{"longest_frame_in_pieces", splitEvery(Longest, 4093), {Longest}, {1, 0, 0, 0}},
        ReaderCase{"longest_frame_after_noise", {hex("55 55") + Longest}, {Longest}, {1, 2, 2, 0}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(Esp3Writer, WritesTheCommandsAsTheirPublishedBytes)
{
    // The common commands with both checksums, byte for byte as the protocol lists them.
    EXPECT_EQ(esp3CommandFrame(Esp3Command::ReadVersion), hex("55 0001 00 05 70 03 09"));
    EXPECT_EQ(esp3CommandFrame(Esp3Command::ReadIdBase), hex("55 0001 00 05 70 08 38"));
}

TEST(Esp3Writer, RefusesWhatTheHeaderCannotSay)
{
    EXPECT_FALSE(esp3Encode(0x01, QByteArray(Esp3MaxData + 1, '\0')).ok());
    EXPECT_FALSE(esp3Encode(0x01, {}, QByteArray(Esp3MaxOptional + 1, '\0')).ok());
    EXPECT_TRUE(esp3Encode(0x01, QByteArray(Esp3MaxData, '\0'), QByteArray(Esp3MaxOptional, '\0')).ok());
}

TEST(Esp3Responses, ReadsVersionAndBaseId)
{
    QByteArray version = hex("00 020b0100 02060300 0180abcd 45078201");
    version.append(QByteArray("GATEWAYCTRL\0\0\0\0\0", 16));
    Esp3Reader reader;
    const std::vector<Esp3Frame> frames =
        reader.feed(frame(0x02, version) + frame(0x02, hex("00 ff800000"), hex("0a")) + frame(0x02, hex("02")));
    ASSERT_EQ(frames.size(), 3u);

    const std::optional<StickVersion> v = parseVersionResponse(frames[0]);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->application, QStringLiteral("2.11.1.0"));
    EXPECT_EQ(v->api, QStringLiteral("2.6.3.0"));
    EXPECT_EQ(v->chipId, 0x0180ABCDu);
    EXPECT_EQ(v->description, QStringLiteral("GATEWAYCTRL"));
    EXPECT_EQ(v->text(), QStringLiteral("GATEWAYCTRL 2.11.1.0 (API 2.6.3.0, chip 0x0180ABCD)"));

    EXPECT_EQ(parseIdBaseResponse(frames[1]), 0xFF800000u);
    // A refusal (not supported) or a short answer is no version and no base ID.
    EXPECT_FALSE(parseVersionResponse(frames[2]));
    EXPECT_FALSE(parseIdBaseResponse(frames[2]));
    EXPECT_FALSE(parseVersionResponse(frames[1]));
}

TEST(RadioTelegram, ReadsDataAndOptionalData)
{
    Esp3Reader reader;
    const std::vector<Esp3Frame> frames = reader.feed(Telegram);
    ASSERT_EQ(frames.size(), 1u);
    const std::optional<RadioTelegram> t = radioTelegram(frames[0]);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rorg, 0xA5);
    EXPECT_EQ(t->payload, hex("08 28 0a 80"));
    EXPECT_EQ(t->senderId, 0x01825A3Cu);
    EXPECT_EQ(t->status, 0x00);
    EXPECT_EQ(t->subTelegrams, 1);
    EXPECT_EQ(t->destinationId, 0xFFFFFFFFu);
    EXPECT_EQ(t->dBm, -62);
    EXPECT_EQ(t->securityLevel, 0);
    // Written back, the telegram gives the same frame.
    EXPECT_EQ(esp3Encode(radioFrame(*t)), Telegram);
}

TEST(RadioTelegram, TakesOnlyWhatIsThere)
{
    // Without optional data there is no strength; with a cut one only the parts that are whole.
    const std::optional<RadioTelegram> bare = radioTelegram(hex("f6 30 fefbf71c 30"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->payload, hex("30"));
    EXPECT_FALSE(bare->dBm);
    const std::optional<RadioTelegram> cut = radioTelegram(hex("f6 30 fefbf71c 30"), hex("03 ffff"));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->subTelegrams, 3);
    EXPECT_FALSE(cut->destinationId);
    // Too short for RORG, ID and status, or another packet type: no telegram.
    EXPECT_FALSE(radioTelegram(hex("f6 fefbf71c")));
    Esp3Frame event;
    event.type = 0x04;
    event.data = hex("f6 30 fefbf71c 30");
    EXPECT_FALSE(radioTelegram(event));
}

TEST(RadioTelegram, BitsCountFromTheMostSignificantBit)
{
    const QByteArray bytes = hex("08 28 0a 80");
    EXPECT_EQ(bitsAt(bytes, 0, 6), 0x02u);   // FUNC of a 4BS teach-in
    EXPECT_EQ(bitsAt(bytes, 16, 8), 0x0Au);  // DB1
    EXPECT_EQ(bitsAt(bytes, 24, 1), 1u);     // DB0.7
    EXPECT_EQ(bitsAt(bytes, 28, 1), 0u);     // DB0.3
    EXPECT_EQ(bitsAt(bytes, 4, 12), 0x828u); // across a byte boundary
    EXPECT_EQ(bitsAt(bytes, 0, 32), 0x08280A80u);
    EXPECT_FALSE(bitsAt(bytes, 25, 8)); // beyond the last byte
    EXPECT_FALSE(bitsAt(bytes, -1, 1));
    EXPECT_FALSE(bitsAt(bytes, 0, 0));
    EXPECT_EQ(deviceIdText(0x01825A3C), QStringLiteral("0x01825A3C"));
}

} // namespace
