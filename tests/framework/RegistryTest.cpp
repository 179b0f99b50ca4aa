/*
 * Runs FXRegistry and the static FXQuickReg calls against a small set of keys seeded in the user
 * and machine hives. Every seeded value says where it is stored, so the text a read returns shows
 * which hive and key the location string resolved to. MessagesOf wraps the calls under test and
 * collects the message boxes they open, which separates failures that are reported from absences
 * that are only answered. The fixture seeds before each test and deletes the same root keys
 * afterwards, so tests do not see each other's changes.
 */
#include "Vantrel.Registry.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Vantrel;
using Platform::HKEY_CURRENT_USER;
using Platform::HKEY_LOCAL_MACHINE;

namespace {

const QString Where = QStringLiteral("Where");

// The fatal assertion returns from this helper only: when the key cannot be opened the write is
// skipped and SetUp goes on to its next Seed, but the test body is then not run.
void Seed(Platform::HKEY hive, const QString& key, const QString& name, const QString& value)
{
    Platform::TRegistry registry;
    registry.SetRootKey(hive);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString(name, value);
}

/// Runs operation, accepting every message box it shows; the texts of those boxes.
template <class Operation>
QStringList MessagesOf(Operation&& operation)
{
    // Declared before the timer, so it outlives the timer and the lambda that holds a reference to
    // it.
    QStringList texts;
    // A modal box blocks operation() in an event loop of its own, so the box has to be answered
    // from a timer that fires inside that loop. The timer must run before operation() starts. With
    // no box open the cast gives null and the tick does nothing.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            box->accept();
        }
    });
    answer.start();
    operation();
    return texts;
}

class FXRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Seed(HKEY_CURRENT_USER, QStringLiteral("Software\\Probe"), Where, QStringLiteral("user"));
        Seed(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Probe"), Where, QStringLiteral("machine"));
        // Decoys: keys whose first segment merely looks like a hive name. A location wrongly taken
        // for a hive, or wrongly taken for a key, then reads a different text instead of nothing.
        Seed(HKEY_CURRENT_USER, QStringLiteral("HKLM\\Software\\Probe"), Where, QStringLiteral("key named HKLM"));
        Seed(HKEY_CURRENT_USER, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Probe"), Where,
             QStringLiteral("key named HKEY_LOCAL_MACHINE"));
        Seed(HKEY_LOCAL_MACHINE, QStringLiteral("HKEY_CURRENT_USER\\Software\\Probe"), Where,
             QStringLiteral("key named HKEY_CURRENT_USER in the machine hive"));
    }
    void TearDown() override
    {
        // The four names are the first segments of every path the tests create, and each is tried
        // in both hives. A test that writes under another root has to add it here.
        for (const Platform::HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            Platform::TRegistry registry;
            registry.SetRootKey(hive);
            for (const char* key : {"Software", "HKLM", "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"})
                registry.DeleteKey(QString::fromLatin1(key));
        }
    }
};

TEST_F(FXRegistryTest, OnlyAFullHiveNameWithItsCaseSelectsTheHive)
{
    struct Case {
        const char* Location;
        bool Manual; ///< ManualHive set to the machine hive
        const char* Expected;
    };
    // The "Computer\\" prefix and the trailing backslash are dropped before the lookup. The
    // lower-case location still finds the key seeded in capitals: key names match in any case,
    // hive names do not. With ManualHive set, even a full hive name is only a key inside that
    // hive.
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\Probe", false, "machine"},
        {"Computer\\HKEY_LOCAL_MACHINE\\Software\\Probe\\", false, "machine"},
        {"Software\\Probe", false, "user"},
        // No short aliases: the alias is a key name in the default hive.
        {"HKLM\\Software\\Probe", false, "key named HKLM"},
        // No upper-casing: in other case the full name is a key name too.
        {"hkey_local_machine\\Software\\Probe", false, "key named HKEY_LOCAL_MACHINE"},
        {"HKEY_CURRENT_USER\\Software\\Probe", true, "key named HKEY_CURRENT_USER in the machine hive"},
        {"Software\\Probe", true, "machine"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so a ManualHive set by one does not reach the next.
        FXRegistry registry;
        if (c.Manual)
            registry.SetManualHive(HKEY_LOCAL_MACHINE);
        QString value;
        EXPECT_TRUE(MessagesOf([&] { value = registry.GetStringValue(QString::fromLatin1(c.Location), Where); }).isEmpty());
        EXPECT_EQ(value, QString::fromLatin1(c.Expected)) << c.Location;
    }
}

TEST_F(FXRegistryTest, AFailedOperationShowsItsMessageAndAnswersEmpty)
{
    // No root key is set, so the number goes to the hive a new TRegistry starts with. The first
    // case needs that to be FXRegistry's default hive too, since a missing value would show no
    // message.
    Platform::TRegistry seed;
    ASSERT_TRUE(seed.OpenKey(QStringLiteral("Software\\Probe"), false));
    seed.WriteInteger(QStringLiteral("Number"), 7);

    FXRegistry registry;
    const QString probe = QStringLiteral("Software\\Probe");
    // These four start with values a failed call must not leave behind, so a result that was never
    // assigned fails the checks after the loop.
    QString text = QStringLiteral("unchanged");
    std::int32_t number = -1;
    bool renamed = true;
    bool moved = true;
    struct Case {
        const char* What;
        std::function<void()> Operation;
        const char* Message;
    };
    const Case cases[] = {
        {"a string read of an integer", [&] { text = registry.GetStringValue(probe, QStringLiteral("Number")); },
         "Windows Registry Error: Cannot read from the Windows Registry"},
        {"an integer read of a string", [&] { number = registry.GetIntValue(probe, Where); },
         "Windows Registry Error: Cannot read from the Windows Registry"},
        {"renaming a missing key", [&] { renamed = registry.RenameKey(QStringLiteral("Software\\Absent"), QStringLiteral("Other")); },
         "Windows Registry Error: The specified key does not exist"},
        {"moving a key to another hive",
         [&] { moved = registry.MoveKey(probe, QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Moved"), true); },
         "Windows Registry Error: Access Denied"},
    };
    // The lambdas run here, not where the table is built. Comparing with a one-element list also
    // rejects a second box for the same failure.
    for (const Case& c : cases)
        EXPECT_EQ(MessagesOf(c.Operation), QStringList{QString::fromLatin1(c.Message)}) << c.What;
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(renamed);
    EXPECT_FALSE(moved);
    EXPECT_TRUE(registry.KeyExists(probe)) << "a refused move leaves the source";
}

TEST_F(FXRegistryTest, WhatDoesNotExistIsAnAnswerNotAFailure)
{
    // Covers a missing value in an existing key, a missing key, and deleting a missing key. The
    // starting values again differ from the expected answers.
    FXRegistry registry;
    QString text = QStringLiteral("unchanged");
    std::int32_t number = -1;
    bool deleted = true;
    const QStringList messages = MessagesOf([&] {
        text = registry.GetStringValue(QStringLiteral("Software\\Probe"), QStringLiteral("Absent"));
        number = registry.GetIntValue(QStringLiteral("Software\\Absent"), QStringLiteral("Absent"));
        deleted = registry.DeleteKey(QStringLiteral("Software\\Absent"));
    });
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(deleted);
}

TEST_F(FXRegistryTest, QuickRegistryCreatesRenamesAndDeletes)
{
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Probe\\Fresh");
    const QString renamed = QStringLiteral("HKEY_CURRENT_USER\\Software\\Probe\\Renamed");
    // Fatal, because each later step works on the key the step before it left.
    ASSERT_TRUE(FXQuickReg::CreateKey(key));
    EXPECT_TRUE(FXQuickReg::KeyExists(key));
    FXRegistry().WriteValue(key, QStringLiteral("Name"), QStringLiteral("value"));
    EXPECT_TRUE(FXQuickReg::GetValueExists(key, QStringLiteral("Name")));

    // The second argument is the new last segment, not a path: Probe\\Fresh becomes
    // Probe\\Renamed, and its value goes with it.
    ASSERT_TRUE(FXQuickReg::RenameKey(key, QStringLiteral("Renamed")));
    EXPECT_FALSE(FXQuickReg::KeyExists(key));
    EXPECT_EQ(FXQuickReg::GetStringValue(renamed, QStringLiteral("Name")), QStringLiteral("value"));

    EXPECT_TRUE(FXQuickReg::DeleteValue(renamed, QStringLiteral("Name")));
    EXPECT_FALSE(FXQuickReg::GetValueExists(renamed, QStringLiteral("Name")));
    EXPECT_TRUE(FXQuickReg::DeleteKey(renamed));
    EXPECT_FALSE(FXQuickReg::KeyExists(renamed));
}

} // namespace
