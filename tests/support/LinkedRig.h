#pragma once

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"
#include "link/LinkSession.h"
#include "tests/support/FakeTransport.h"

#include <gtest/gtest.h>

#include <vector>

namespace qr::test {

// Factory image and a session linked over a fake serial port that records
// every packet: what a panel needs to be driven on its own.
class LinkedRig : public ::testing::Test {
protected:
    LinkedRig() {
        image.loadFactoryDefaults();
        session.attach(&image, &bypass);
        session.setSerialTransport(&serial);
        session.Online = true;
        session.UseSerial = true;
        session.SerialBlocked = false;
        session.SendEnabled = true;
    }

    // Payloads of the packets handed to the transport since the last call.
    std::vector<Payload> sent() {
        std::vector<Payload> out;
        for (const QByteArray& b : serial.written) {
            EXPECT_EQ(b.size(), static_cast<qsizetype>(kPacketSize));
            if (b.size() != static_cast<qsizetype>(kPacketSize))
                continue;
            const auto at = [&b](int i) { return static_cast<std::uint8_t>(b.at(i)); };
            out.push_back({at(1), at(2), at(3), at(4), at(5)});
        }
        serial.written.clear();
        return out;
    }

    ParameterImage image;
    EqBypass bypass;
    FakeTransport serial{Transport::Kind::Serial};
    LinkSession session;
};

} // namespace qr::test
