#pragma once

#include "core/protocol/Catalogue.h"
#include "remote/RemoteModel.h"

#include <QString>

#include <optional>
#include <string_view>

namespace qr {

// The messages the panel sends a remote page, as compact JSON text. Counting
// from 1 as the page's own messages do; values are the unit's steps.
namespace replies {

inline constexpr int kVersion = 1;

// On connecting: the protocol's version and what a page may set.
QString hello();
QString paired();
// Everything but the equaliser: levels, mutes, link, the memories' and
// channels' names and the A/B compare.
QString state(const RemoteModel& model);
// One element's new value.
QString change(const RemoteModel& model, Cmd cmd, int channel, int index);
// Output o's equaliser: its bands with their texts, the selected band, the
// bypass and the response the window draws (dB at its 300 plot points).
QString eq(const RemoteModel& model, int output, int band);
QString link(const RemoteModel& model);
// The memories' and the channels' names.
QString names(const RemoteModel& model);
// The A/B compare: its two memories with their names and which is live.
QString ab(const RemoteModel& model);
// state: "started", "done" or "failed".
QString recall(int memory, std::string_view state);
QString ok(std::optional<qint64> id);
QString error(std::string_view code, const QString& detail, std::optional<qint64> id);
// The panel closes the connection, and why.
QString bye(std::string_view reason);

std::string_view linkName(RemoteModel::Link link);

} // namespace replies
} // namespace qr
