#include "ui/widgets/StatusField.h"

#include <QAccessible>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace qr {
namespace {

// The accessibility events themselves reach a screen reader only through a
// platform bridge, which the offscreen tests have not (the AT-SPI check
// reads the indicator); here the field's own side of it.
TEST(StatusField, ItsTextIsItsAccessibleNameAndDescriptionAndEachChangeIsAnnounced) {
    StatusField link(QStringLiteral("Link"));
    QSignalSpy announced(&link, &StatusField::announced);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&link);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Link");

    link.setStatus(QStringLiteral("127.0.0.1:8233 · linked"));
    EXPECT_EQ(link.text(), "127.0.0.1:8233 · linked");
    EXPECT_EQ(link.accessibleName(), "Link: 127.0.0.1:8233 · linked");
    EXPECT_EQ(a->text(QAccessible::Name), "Link: 127.0.0.1:8233 · linked");
    EXPECT_EQ(a->text(QAccessible::Description), "127.0.0.1:8233 · linked");
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.at(0).at(0).toString(), "127.0.0.1:8233 · linked");

    // the same text again says nothing new
    link.setStatus(QStringLiteral("127.0.0.1:8233 · linked"));
    EXPECT_EQ(announced.size(), 1);
    link.setStatus(QStringLiteral("127.0.0.1:8233 · link lost"));
    EXPECT_EQ(announced.size(), 2);
    EXPECT_EQ(a->text(QAccessible::Name), "Link: 127.0.0.1:8233 · link lost");
}

} // namespace
} // namespace qr
