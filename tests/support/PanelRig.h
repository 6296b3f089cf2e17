#pragma once

#include "core/curves/EqCurve.h"
#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"
#include "link/LinkSession.h"
#include "ui/editing/PacedJob.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/OwnerAccess.h"
#include "ui/editing/ParamOwner.h"
#include "ui/widgets/msDial.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qr::test {

// What a channel panel works with: the owner of the parameters (the factory
// image, the bypass flags) and a session linked over a fake serial port
// that records every packet.
class PanelRig {
protected:
    PanelRig() {
        session.setSerialTransport(&serial);
        session.assumeOnline();
        session.useSerialPath();
    }

    // Payloads of the packets handed to the transport since the last call.
    std::vector<Payload> sent() {
        int others = 0;
        std::vector<Payload> out = serial.takePayloads(&others);
        EXPECT_EQ(others, 0) << "every write is one whole packet";
        return out;
    }

    // A knob moved by its owner: the position written, then its handler,
    // as a drag step or wheel editing does it.
    template <typename Handler>
    void turnTo(msDial* dial, Handler handler, int position) {
        dial->setValue(position);
        handler(dial->Value());
    }

    void pressKey(msDial* dial, Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(dial, key);
    }

    static bool isFlat(const curves::PointArray& s) {
        for (std::size_t m = 1; m < s.size(); ++m)
            if (std::abs(s[m]) > 1e-4f)
                return false;
        return true;
    }

    PacedJob& job() { return owner.job(); }
    // The set-up's own writes: no packet, no show, no undo step.
    ParameterImage& poke() { return ParamOwnerTestAccess::image(owner); }
    EqBypass& pokeBypass() { return ParamOwnerTestAccess::bypass(owner); }

    FakeTransport serial{Transport::Kind::Serial};
    LinkSession session;
    ParamOwner owner{session};
    const ParameterImage& image = owner.image();
    const EqBypass& bypass = owner.bypass();
};

} // namespace qr::test
