#include "FuzzSupport.h"

#include "radio/Esp3.h"
#include "radio/RadioText.h"
#include "radio/TeachIn.h"
#include "radio/Telegram.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);

    // The whole input at once, and again in pieces whose sizes the input itself chooses: a frame split
    // across reads must come out the same.
    Esp3Reader whole;
    const std::vector<Esp3Frame> frames = whole.feed(input);
    Esp3Reader pieces;
    std::vector<Esp3Frame> pieced;
    for (qsizetype at = 0, step = 1; at < input.size(); at += step) {
        step = 1 + static_cast<std::uint8_t>(input[at]) % 17;
        for (Esp3Frame& f : pieces.feed(QByteArrayView(input).sliced(at, std::min(step, input.size() - at))))
            pieced.push_back(std::move(f));
    }
    fuzz::require(frames == pieced, "split reads give other frames");
    fuzz::require(whole.counts() == pieces.counts(), "split reads count otherwise");

    // Every byte is in a frame, dropped, or still awaited.
    std::uint64_t inFrames = 0;
    for (const Esp3Frame& f : frames) {
        const QByteArray encoded = esp3Encode(f);
        fuzz::require(input.contains(encoded), "a frame that is not in the input");
        inFrames += static_cast<std::uint64_t>(encoded.size());
        if (const std::optional<RadioTelegram> t = radioTelegram(f)) {
            fuzz::require(esp3Encode(radioFrame(*t)).size() >= 7, "telegram frame");
            (void)recognizeTeachIn(*t);
            (void)telegramLine(*t);
        }
        (void)parseVersionResponse(f);
        (void)parseIdBaseResponse(f);
    }
    fuzz::require(inFrames + whole.counts().droppedBytes + static_cast<std::uint64_t>(whole.pending()) ==
                      static_cast<std::uint64_t>(input.size()),
                  "bytes unaccounted for");

    (void)readCapture(input);
    return 0;
}
