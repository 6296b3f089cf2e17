/*
 * Tests the receive parser that turns the unit's replies into listener events: link answer, part-A
 * acknowledgement, store acknowledgement and collected image. Worked examples fix the events and
 * the processed byte count of each read. Unit tests check the parser's state, its bounded
 * recent-text tail and callbacks that act on the parser. ReferenceParser states the same byte step
 * as a search on an ever-growing hex text. The equivalence test feeds both parsers identical
 * random streams, read splits and session actions, including a meddling listener, and requires
 * every event, return value and state field to match after each read.
 */
#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/Packet.h"
#include "core/protocol/ReceiveParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace qr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins byte vectors in order; used to place replies inside one read.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
template <std::size_t N>
Bytes bytesOf(const std::array<std::uint8_t, N>& a) { return Bytes(a.begin(), a.end()); }

const Bytes kLink = bytesOf(kLinkAnswer);
const Bytes kStore = bytesOf(kStoreAck);
const Bytes kPartA = bytesOf(kPartAAck);
const Bytes kHead = bytesOf(kImageHeader);

// What a listener saw, in order; images with their bytes.
struct Event {
    char kind; // 'L' link answer, 'A' part A taken, 'S' store ack, 'I' image
    Bytes image;
    bool operator==(const Event&) const = default;
};

// Images print only their size and first eight bytes, so failure messages stay short.
std::ostream& operator<<(std::ostream& os, const Event& e) {
    os << e.kind;
    if (e.kind == 'I')
        os << "[" << e.image.size() << " bytes, " << hexText(std::span(e.image).first(8)) << "...]";
    return os;
}

// The byte step written out literally on an unbounded hex text, the way
// the receive path is defined. The bounded parser must be indistinguishable
// from it.
class ReferenceParser {
public:
    explicit ReferenceParser(ReceiveParser::Listener* l) : listener_(l) {}

    // For each byte, its hex is appended and the patterns are checked in fixed order, link answer
    // first. Returns how many bytes were consumed: the whole read, or up to and including the byte
    // that completed a TCP part-A or store acknowledgement, after which the rest of that read is
    // dropped.
    std::size_t feed(TransportKind kind, std::span<const std::uint8_t> read) {
        for (std::size_t i = 0; i < read.size(); ++i) {
            const std::uint8_t b = read[i];
            appendHex(text, b);
            since.push_back(b);
            // The link answer ends any collection before the bulk step below, so the byte that
            // completes it is never stored as image data.
            if (has("EE 3 5A 0 5A")) {
                clear();
                bulk = false;
                answered = true;
                if (listener_)
                    listener_->onLinkAnswer();
            }
            // Only TCP reads look for this acknowledgement; on serial its text stays, so a later
            // TCP byte can complete the match.
            if (kind == TransportKind::Tcp && has("EE 3 5E 0 5E")) {
                clear();
                if (listener_)
                    listener_->onPartATaken();
                return i + 1;
            }
            // On serial the text is cleared but collection goes on, so the acknowledgement's own
            // bytes are kept as image data.
            if (has("EE 3 5B 0 5B")) {
                if (listener_)
                    listener_->onStoreAck();
                clear();
                if (kind == TransportKind::Tcp)
                    return i + 1;
            }
            if (bulk) {
                image[count] = b;
                ++count;
                // State is reset before the callback, so a listener that prepares a request or
                // clears text from onImage acts on an idle parser.
                if (count == expected) {
                    count = 0;
                    clear();
                    bulk = false;
                    // A nested feed from the callback can write into image, so the listener is
                    // handed a separate copy.
                    const std::array<std::uint8_t, kRxImageBytes> copy = [&] {
                        std::array<std::uint8_t, kRxImageBytes> c{};
                        std::copy_n(image.begin(), kRxImageBytes, c.begin());
                        return c;
                    }();
                    if (listener_)
                        listener_->onImage(copy);
                }
            } else if (has("EE 4 ") && answered) {
                bulk = true;
                count = 0;
                clear();
                // 827 = 826 image bytes + the trailing checksum, which is delivered unchecked.
                expected = 827;
            }
        }
        return read.size();
    }
    void clearText() { clear(); }
    // Ends any collection and marks the unit as answered, so the next header starts an image.
    void prepareImageRequest() {
        bulk = false;
        clear();
        answered = true;
    }

    // Public so the equivalence test can compare these with the bounded parser's accessors.
    std::string text;
    Bytes since; // the bytes the text was written from
    bool bulk = false;
    bool answered = false;
    std::uint16_t count = 0;
    std::uint16_t expected = 0;
    std::array<std::uint8_t, 837> image{};

private:
    bool has(const char* pattern) const { return text.find(pattern) != std::string::npos; }
    void clear() {
        text.clear();
        since.clear();
    }
    ReceiveParser::Listener* listener_;
};

// Records events; optionally acts on its parser from inside the callbacks
// as a session might (a scripted, seeded choice per callback).
template <class Parser>
class Recorder : public ReceiveParser::Listener {
public:
    void onLinkAnswer() override { record({'L', {}}); }
    void onPartATaken() override { record({'A', {}}); }
    void onStoreAck() override { record({'S', {}}); }
    void onImage(RxImageView image) override { record({'I', Bytes(image.begin(), image.end())}); }

    Parser* parser = nullptr;
    std::vector<Event> events;
    std::mt19937 script{0};
    bool meddle = false;

private:
    // After recording, and only when meddling outside a nested feed, one of eight choices is
    // drawn: prepare a request, clear text, or feed 0 to 11 bytes taken from the pattern bytes;
    // the other five choices do nothing. depth_ stops a nested feed's callbacks from meddling
    // again.
    void record(Event e) {
        events.push_back(std::move(e));
        if (!meddle || depth_ > 0)
            return;
        switch (script() % 8) {
        case 0: parser->prepareImageRequest(); break;
        case 1: parser->clearText(); break;
        case 2: {
            // A nested read, as a modal message box's event loop delivers one.
            ++depth_;
            Bytes nested;
            for (unsigned n = script() % 12; n > 0; --n)
                nested.push_back(static_cast<std::uint8_t>(
                    std::array<int, 8>{0xEE, 0x03, 0x5A, 0x00, 0x5B, 0x5E, 0x04, 0x11}[script() % 8]));
            parser->feed(script() % 2 ? TransportKind::Tcp : TransportKind::Serial, nested);
            --depth_;
            break;
        }
        default: break;
        }
    }
    int depth_ = 0;
};

// ---------------------------------------------------------------- examples

struct Read {
    TransportKind kind;
    Bytes bytes;
};

struct ExampleCase {
    const char* name;
    bool prepared; // an image request was made first (Update or recall)
    std::vector<Read> reads;
    std::vector<char> events;
    // The value feed returned for each read, in order.
    std::vector<std::size_t> processed;
};

std::ostream& operator<<(std::ostream& os, const ExampleCase& c) { return os << c.name; }

constexpr auto S = TransportKind::Serial;
constexpr auto T = TransportKind::Tcp;

// A full 829-byte image frame with every image byte set to fill.
Bytes imageOf(std::uint8_t fill) {
    DeviceImageBytes img;
    img.fill(fill);
    return bytesOf(imageFrame(img));
}

class Examples : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(Examples, RecognisesRepliesAsTheUnitSendsThem) {
    const ExampleCase& c = GetParam();
    Recorder<ReceiveParser> rec;
    ReceiveParser parser(&rec);
    if (c.prepared)
        parser.prepareImageRequest();
    std::vector<std::size_t> processed;
    for (const Read& r : c.reads)
        processed.push_back(parser.feed(r.kind, r.bytes));
    std::vector<char> kinds;
    for (const Event& e : rec.events)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, c.events);
    EXPECT_EQ(processed, c.processed);
}

// Counts follow from the sizes: a reply is 5 bytes and an image frame 829. A TCP read cut by a
// store acknowledgement inside an image stops at 2 + 100 + 5 = 107. A link answer inside an image
// ends collection, so all 907 serial bytes pass with only 'L'.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Examples,
    ::testing::Values(
        ExampleCase{"AnswerSplitOverTwoSerialReads", false, {{S, {0xEE, 0x03, 0x5A}}, {S, {0x00, 0x5A}}}, {'L'}, {3, 2}},
        ExampleCase{"AnswerSplitOverFiveTcpReads", false,
                    {{T, {0xEE}}, {T, {0x03}}, {T, {0x5A}}, {T, {0x00}}, {T, {0x5A}}}, {'L'}, {1, 1, 1, 1, 1}},
        ExampleCase{"AnswerAfterNoise", false, {{S, {0xEE, 0xEE, 0x03, 0xEE, 0x03, 0x5A, 0x00, 0x5A}}}, {'L'}, {8}},
        ExampleCase{"AnswerBrokenByAByteIsNoAnswer", false, {{S, {0xEE, 0x03, 0x5A, 0x01, 0x00, 0x5A}}}, {}, {6}},
        // The rest of a TCP read after the store acknowledgement is dropped...
        ExampleCase{"TcpStoreAckDropsRestOfRead", false, {{T, cat({kStore, kLink})}}, {'S'}, {5, }},
        // ...while the serial port processes every byte.
        ExampleCase{"SerialStoreAckKeepsRestOfRead", false, {{S, cat({kStore, kLink})}}, {'S', 'L'}, {10}},
        ExampleCase{"TcpPartAAckDropsRestOfRead", false, {{T, cat({kPartA, kStore})}}, {'A'}, {5}},
        ExampleCase{"PartAAckMeansNothingOnSerial", false, {{S, kPartA}}, {}, {5}},
        // It stays in the text, though: the next TCP byte finds it.
        ExampleCase{"SerialPartAAckFoundByNextTcpByte", false, {{S, kPartA}, {T, {0x01, 0x02}}}, {'A'}, {5, 1}},
        ExampleCase{"ImageHeaderBeforeAnyAnswerIsIgnored", false, {{S, cat({imageOf(0x12)})}}, {}, {829}},
        ExampleCase{"ImageAfterLinkAnswer", false, {{T, kLink}, {T, imageOf(0x12)}}, {'L', 'I'}, {5, 829}},
        ExampleCase{"ImageAfterRequest", true, {{S, imageOf(0x12)}}, {'I'}, {829}},
        ExampleCase{"ImageInOneByteReads", true,
                    [] {
                        std::vector<Read> reads;
                        for (std::uint8_t b : imageOf(0x34))
                            reads.push_back({S, {b}});
                        return reads;
                    }(),
                    {'I'}, std::vector<std::size_t>(829, 1)},
        ExampleCase{"LinkAnswerInsideImageEndsCollection", true,
                    {{S, cat({kHead, Bytes(100, 0x20), kLink, Bytes(800, 0x20)})}}, {'L'}, {907}},
        ExampleCase{"StoreAckInsideImageStillCollectsOnSerial", true,
                    {{S, cat({kHead, Bytes(100, 0x20), kStore, Bytes(722, 0x20)})}}, {'S', 'I'}, {829}},
        ExampleCase{"StoreAckInsideImageCutsTheTcpRead", true,
                    {{T, cat({kHead, Bytes(100, 0x20), kStore, Bytes(722, 0x20)})}}, {'S'}, {107}},
        ExampleCase{"SecondImageNeedsNoNewRequest", true, {{S, cat({imageOf(1), imageOf(2)})}}, {'I', 'I'}, {1658}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReceiveParser, DeliversTheImageBytesAndTheReceivedChecksum) {
    Recorder<ReceiveParser> rec;
    ReceiveParser parser(&rec);
    DeviceImageBytes img;
    for (std::size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<std::uint8_t>(i * 7 + 3);
    ImageFrame frame = imageFrame(img);
    frame.back() = 3; // a corrupted checksum is passed on, not judged
    parser.feed(S, kLink);
    parser.feed(S, frame);
    // Two events: the link answer that lets the header count, then the image.
    ASSERT_EQ(rec.events.size(), 2u);
    const Bytes& got = rec.events[1].image;
    ASSERT_EQ(got.size(), kRxImageBytes);
    EXPECT_TRUE(std::equal(img.begin(), img.end(), got.begin()));
    EXPECT_EQ(got.back(), 3);
    EXPECT_FALSE(parser.bulkActive());
    EXPECT_EQ(parser.rxCount(), 0);
    EXPECT_EQ(parser.bytesSinceClear(), 0u);
}

TEST(ReceiveParser, StateDuringCollection) {
    ReceiveParser parser;
    parser.prepareImageRequest();
    EXPECT_TRUE(parser.unitAnswered());
    // Three bytes after the header leave collection open with 3 of 827 bytes stored.
    parser.feed(T, cat({kHead, {9, 8, 7}}));
    EXPECT_TRUE(parser.bulkActive());
    EXPECT_EQ(parser.rxExpected(), 827);
    EXPECT_EQ(parser.rxCount(), 3);
    EXPECT_EQ(Bytes(parser.collected().begin(), parser.collected().end()), (Bytes{9, 8, 7}));
    // Update again: the collection restarts from nothing.
    parser.prepareImageRequest();
    EXPECT_FALSE(parser.bulkActive());
    EXPECT_EQ(parser.recentText(), "");
}

TEST(ReceiveParser, RecentTextShowsTheTailInDiagnosticForm) {
    ReceiveParser parser;
    parser.feed(S, Bytes{0xEE, 0x10, 0x00, 0x0A});
    EXPECT_EQ(parser.recentText(), "EE 10 0 A ");
    parser.clearText();
    EXPECT_EQ(parser.recentText(), "");
    Bytes many(1000, 0x11);
    many.back() = 0xAB;
    parser.feed(S, many);
    EXPECT_EQ(parser.bytesSinceClear(), 1000u);
    const std::string tail = parser.recentText();
    // Each 0x11 renders as three characters, so the tail holds only the last kRecentBytes bytes
    // while bytesSinceClear still counts all 1000.
    EXPECT_EQ(tail.size(), ReceiveParser::kRecentBytes * 3);
    EXPECT_EQ(tail.substr(tail.size() - 6), "11 AB ");
}

TEST(ReceiveParser, ClearTextForgetsAHalfReceivedAnswer) {
    Recorder<ReceiveParser> rec;
    ReceiveParser parser(&rec);
    parser.feed(S, Bytes{0xEE, 0x03, 0x5A});
    // Clearing between the halves must stop the second half from completing the answer.
    parser.clearText();
    parser.feed(S, Bytes{0x00, 0x5A});
    EXPECT_TRUE(rec.events.empty());
}

TEST(ReceiveParser, ListenerMayRequestTheImageFromTheAnswerCallback) {
    // The session answers the link answer with an image request; doing the
    // preparation inside the callback must leave a clean collection.
    struct Requester : ReceiveParser::Listener {
        ReceiveParser* p = nullptr;
        int images = 0;
        void onLinkAnswer() override { p->prepareImageRequest(); }
        void onImage(RxImageView) override { ++images; }
    } l;
    ReceiveParser parser(&l);
    l.p = &parser;
    // The image follows the answer in the same read, so the preparation done inside the callback
    // must not disturb the header that comes next.
    parser.feed(T, cat({kLink, imageOf(5)}));
    EXPECT_EQ(l.images, 1);
}

// ------------------------------------------------- equivalence with the text

// Byte material that is likely to form, half-form and overlap the patterns.
Bytes adversarialStream(std::mt19937& rng, std::size_t approxLen) {
    // Whole replies, the image header, their prefixes and suffixes, and byte runs that only
    // resemble them.
    static const std::vector<Bytes> pieces = {
        kLink, kStore, kPartA, kHead, {0xEE}, {0xEE, 0x03}, {0xEE, 0x03, 0x5A}, {0xEE, 0x03, 0x5A, 0x00},
        {0xEE, 0x03, 0x5B, 0x00}, {0xEE, 0x03, 0x5E}, {0x03, 0x5A, 0x00, 0x5A}, {0x00, 0x5A}, {0x5B},
        {0x5E}, {0x04}, {0x03}, {0x00}, {0xEE, 0xEE, 0x04}, {0x0E, 0xE0, 0x35, 0xA0}, {0xE0, 0x04}};
    Bytes out;
    while (out.size() < approxLen) {
        const unsigned pick = rng() % 100;
        // About 3 picks in 100 are image frames whose bytes are 0xEE a quarter of the time. Half
        // of those get one of the first four pieces written at offset 2 to 801, which keeps it
        // inside the 829-byte frame.
        if (pick < 3) {
            // An image frame, sometimes with replies hidden in its data.
            DeviceImageBytes img;
            for (auto& b : img)
                b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0xEE : rng() % 256);
            Bytes f = bytesOf(imageFrame(img));
            if (rng() % 2) {
                const Bytes& hidden = pieces[rng() % 4];
                std::copy(hidden.begin(), hidden.end(), f.begin() + 2 + static_cast<long>(rng() % 800));
            }
            out.insert(out.end(), f.begin(), f.end());
        } else if (pick < 70) {
            const Bytes& p = pieces[rng() % pieces.size()];
            out.insert(out.end(), p.begin(), p.end());
        } else {
            out.push_back(static_cast<std::uint8_t>(rng() % 256));
        }
    }
    return out;
}

Bytes uniformStream(std::mt19937& rng, std::size_t len) {
    Bytes out(len);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(rng() % 256);
    return out;
}

enum class KindMix { SerialOnly, TcpOnly, Mixed };

struct EquivalenceCase {
    const char* name;
    bool adversarial;
    KindMix mix;
    bool meddle; // the listener acts on the parser from its callbacks
    int seeds;
    std::size_t length;
};

std::ostream& operator<<(std::ostream& os, const EquivalenceCase& c) { return os << c.name; }

class MatchesTheLiteralTextSearch : public ::testing::TestWithParam<EquivalenceCase> {};

TEST_P(MatchesTheLiteralTextSearch, OnRandomStreamsInRandomReads) {
    const EquivalenceCase& c = GetParam();
    for (int seed = 1; seed <= c.seeds; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(static_cast<unsigned>(seed));
        const Bytes stream = c.adversarial ? adversarialStream(rng, c.length) : uniformStream(rng, c.length);

        Recorder<ReceiveParser> fastRec;
        Recorder<ReferenceParser> refRec;
        ReceiveParser fast(&fastRec);
        ReferenceParser ref(&refRec);
        fastRec.parser = &fast;
        refRec.parser = &ref;
        fastRec.meddle = refRec.meddle = c.meddle;
        // Both scripts share a seed, so meddling listeners take the same actions on both parsers.
        fastRec.script.seed(static_cast<unsigned>(seed) * 31u);
        refRec.script.seed(static_cast<unsigned>(seed) * 31u);

        std::size_t pos = 0;
        int readNo = 0;
        while (pos < stream.size()) {
            const unsigned shape = rng() % 10;
            // Reads are 1 byte three times in ten, 1 to 16 bytes five times in ten, otherwise 1 to
            // 1200 bytes, so patterns and images split at every kind of boundary.
            std::size_t len = shape < 3 ? 1 : shape < 8 ? 1 + rng() % 16 : 1 + rng() % 1200;
            len = std::min(len, stream.size() - pos);
            const std::span<const std::uint8_t> read(stream.data() + pos, len);
            pos += len;
            // Mixed streams read serial about one time in four.
            const TransportKind kind = c.mix == KindMix::SerialOnly ? S
                                       : c.mix == KindMix::TcpOnly  ? T
                                       : (rng() % 4 == 0 ? S : T);
            // The session's own actions between reads.
            const unsigned between = rng() % 60;
            // One read in sixty first clears the text on both parsers, and another one in sixty
            // first prepares an image request.
            if (between == 0) {
                fast.clearText();
                ref.clearText();
            } else if (between == 1) {
                fast.prepareImageRequest();
                ref.prepareImageRequest();
            }

            // Bytes a TCP read drops after an acknowledgement are skipped for both parsers alike,
            // since pos has already moved past the whole read.
            ASSERT_EQ(fast.feed(kind, read), ref.feed(kind, read)) << "read " << readNo;
            ASSERT_EQ(fastRec.events, refRec.events) << "read " << readNo;
            ASSERT_EQ(fast.bulkActive(), ref.bulk) << "read " << readNo;
            ASSERT_EQ(fast.unitAnswered(), ref.answered) << "read " << readNo;
            ASSERT_EQ(fast.rxCount(), ref.count) << "read " << readNo;
            ASSERT_EQ(fast.rxExpected(), ref.expected) << "read " << readNo;
            // collected() is compared as a prefix of the reference's image buffer.
            ASSERT_TRUE(std::equal(fast.collected().begin(), fast.collected().end(), ref.image.begin()));
            ASSERT_EQ(fast.bytesSinceClear(), ref.since.size()) << "read " << readNo;
            // The bounded parser keeps only the last kRecentBytes bytes of text, so recentText
            // must equal the hex of that tail of since.
            const std::size_t tail = std::min(ref.since.size(), ReceiveParser::kRecentBytes);
            ASSERT_EQ(fast.recentText(), hexText(std::span(ref.since).last(tail))) << "read " << readNo;
            ++readNo;
        }
        ASSERT_EQ(hexText(ref.since), ref.text); // the reference is self-consistent
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, MatchesTheLiteralTextSearch,
    ::testing::Values(EquivalenceCase{"AdversarialSerial", true, KindMix::SerialOnly, false, 60, 6000},
                      EquivalenceCase{"AdversarialTcp", true, KindMix::TcpOnly, false, 60, 6000},
                      EquivalenceCase{"AdversarialMixed", true, KindMix::Mixed, false, 60, 6000},
                      EquivalenceCase{"AdversarialMixedWithMeddlingListener", true, KindMix::Mixed, true, 80, 6000},
                      EquivalenceCase{"UniformMixed", false, KindMix::Mixed, false, 20, 4000}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace qr
