#pragma once

#include "core/protocol/Catalogue.h"

#include <QString>

namespace qr::controltexts {

// What an element sets, in the user's words: "Frequency of band 2",
// "Level of input 3 in output 5", "Release time of the limiter".
QString whatItSets(Cmd cmd, int channel, int index);

// The name assistive tools give a control bound to an element: its channel
// first, then what it sets, short and unique on its panel ("OUT 3 band 4
// gain", "IN 2 high-pass frequency", "IN 2 > OUT 5", "MASTER level").
QString accessibleName(Cmd cmd, int channel, int index);

// The tooltip of a control bound to an element: what it sets, and for a
// knob or fader its range and how to type a value ("Frequency of band 2,
// 20 Hz – 20 kHz. Double-click or press Enter to type a value.").
QString toolTip(Cmd cmd, int channel, int index);

} // namespace qr::controltexts
