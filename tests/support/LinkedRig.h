#pragma once

#include "tests/support/PanelRig.h"

#include <gtest/gtest.h>

namespace qr::test {

// The channel panels' rig with sending switched on, as a test fixture:
// what the fader and matrix panels need to be driven on their own.
class LinkedRig : public ::testing::Test, protected PanelRig {
protected:
    LinkedRig() { session.resumeSends(); }
};

} // namespace qr::test
