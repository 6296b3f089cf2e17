/*
 * Checks the pure text functions in status. label6Text maps a socket report and state number to
 * the text of Label6, and linkLost builds the message shown when a link drops, naming a hung-up
 * serial device when its flag is set.
 */
#include "ui/app/StatusTexts.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

TEST(Label6Text, SaysHowTheConnectionEndedOrTheSocketsState) {
    using R = LinkSession::SocketReport;
    const struct {
        R report;
        int state;
        const char* text;
    } rows[] = {
        {R::State, 0, "0"},
        {R::State, 7, "7"},
        {R::Closed, 0, "网络关闭，未连接到设备！"},
        {R::Connected, 7, "网络开启成功，已连接控制板！  "},
        {R::Error, 9, "sckError  9 错误 "},
        {R::Failed, 6, "网络关闭，未连接到设备"},
    };
    // A State report shows only its number. The other reports show fixed texts, whose trailing
    // spaces must match exactly.
    for (const auto& r : rows)
        EXPECT_EQ(status::label6Text(r.report, r.state), QString::fromUtf8(r.text)) << r.text;
}

TEST(LinkLostText, AHungUpDeviceSaysSoInsteadOfThePlatformsWords) {
    EXPECT_EQ(status::linkLost(QString(), true),
              QStringLiteral("Link to the unit lost (the serial device hung up or went away): demonstration mode. "
                             "Press Link to link again."));
    EXPECT_EQ(status::linkLost(QString(), false),
              QStringLiteral("Link to the unit lost: demonstration mode. Press Link to link again."));
}

} // namespace
} // namespace qr
