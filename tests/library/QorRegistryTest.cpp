/*
 * Checks the registry wrapper TWinRegistry and its static shortcuts in TQuickReg against a
 * sandboxed store. The wrapper reads the hive from the front of each location unless one is set by
 * hand, and swallows failures unless silencing is switched off; both rules run through most tests
 * here. Plain TRegistry objects are used beside it to prepare data and to look at results without
 * the wrapper's parsing. The tests that lose rights or get killed do so in child processes, so the
 * test process itself survives with its rights intact.
 */
#include "Qor.Registry.h"

#include "Exception.h"
#include "../RegistrySandbox.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace Qor;
using namespace Platform;

namespace {

// Sandbox is declared before Registry, so it is set up before the wrapper exists and is torn down
// after it.
class QorRegistryTest : public ::testing::Test {
protected:
    TRegistrySandbox Sandbox;
    TWinRegistry Registry;

    /// Raises the platform failure of the operation, with silencing off.
    template <class Operation>
    QString FailureOf(Operation&& operation)
    {
        // Silencing is switched on again on both ways out, so later calls in the same test behave
        // as by default. An exception of another kind would pass through with silencing still off.
        Registry.SetSilenceErrors(false);
        try {
            operation();
        } catch (const Platform::Exception& e) {
            Registry.SetSilenceErrors(true);
            return e.Message();
        }
        Registry.SetSilenceErrors(true);
        return QStringLiteral("no failure");
    }
};

TEST_F(QorRegistryTest, HiveNamesAreLookedUpExactlyAndNamedByTheirFirstAlias)
{
    struct Case {
        const char* Text;
        HKEY Expected;
    };
    // Letter case counts here: "HKLM" is found, while "hklm" is not and gives the default passed
    // in, the current user's hive.
    const Case cases[] = {
        {"HKLM", HKEY_LOCAL_MACHINE},        {"hklm", HKEY_CURRENT_USER},   {"", HKEY_CURRENT_USER},
        {"HKEY_CLASSES", HKEY_CLASSES_ROOT}, {"HKEY_USER", HKEY_CURRENT_USER}, {"HKU", HKEY_USERS},
        {"HKPD", HKEY_PERFORMANCE_DATA},     {"HKEY_CONFIG", HKEY_CURRENT_CONFIG}, {"HKEY_DD", HKEY_DYN_DATA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWinRegistry::StringToHive(QString::fromLatin1(c.Text), HKEY_CURRENT_USER), c.Expected) << c.Text;

    // Starts with a value that is neither the usual default nor zero, so the check shows that an
    // unknown name leaves it alone.
    HKEY untouched = HKEY_USERS;
    EXPECT_FALSE(TWinRegistry::StringToHiveEx(QStringLiteral("HKEY_NOWHERE"), untouched));
    EXPECT_EQ(untouched, HKEY_USERS);
    EXPECT_EQ(TWinRegistry::HiveToString(HKEY_CURRENT_CONFIG), QStringLiteral("HKEY_CURRENT_CONFIG"));
    EXPECT_EQ(TWinRegistry::HiveToString(HKEY{1234}), QStringLiteral("Unknown"));
}

TEST_F(QorRegistryTest, ALocationNamesItsHiveInAnyOfTheAcceptedForms)
{
    Registry.CreateKey(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Vendor"));
    // Written through the short name and created through the long one, so both must lead to the
    // same key.
    Registry.WriteValue(QStringLiteral("HKLM\\Software\\Vendor"), QStringLiteral("Path"), QStringLiteral("/opt/vendor"));

    struct Case {
        const char* Location;
        const char* Expected;
    };
    // Inside a location the hive name may be in any letter case, unlike in StringToHive, and a
    // backslash at the end is ignored. Only the Computer prefix needs its exact case.
    const Case cases[] = {
        {"Computer\\HKEY_LOCAL_MACHINE\\Software\\Vendor", "/opt/vendor"},
        {"hklm\\software\\VENDOR\\", "/opt/vendor"},
        {"HKEY_MACHINE\\Software\\Vendor", "/opt/vendor"},
        {"computer\\HKLM\\Software\\Vendor", ""}, // the prefix is only known with its case
        {"Software\\Vendor", ""},                 // no hive: the current user's
    };
    for (const Case& c : cases)
        EXPECT_EQ(Registry.GetStringValue(QString::fromLatin1(c.Location), QStringLiteral("Path")),
                  QString::fromLatin1(c.Expected))
            << c.Location;
}

TEST_F(QorRegistryTest, AManualHiveTakesEveryLocationLiterally)
{
    Registry.SetManualHive(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(Registry.AutomaticHive());
    // With a hive set by hand, HKEY_CURRENT_USER is just the name of a key to be created below
    // HKEY_LOCAL_MACHINE.
    EXPECT_TRUE(Registry.CreateKey(QStringLiteral("HKEY_CURRENT_USER\\Software")));

    // A plain TRegistry does not interpret hive names, so it shows the key name as it was really
    // stored.
    TRegistry machine(KEY_READ);
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(machine.KeyExists(QStringLiteral("HKEY_CURRENT_USER\\Software")));
    EXPECT_FALSE(TQuickReg::KeyExists(QStringLiteral("HKCU\\Software")));
}

TEST_F(QorRegistryTest, CreatingAKeyCreatesItsMissingParents)
{
    EXPECT_TRUE(TQuickReg::CreateKey(QStringLiteral("HKCU\\Software\\Classes\\AppUserModelId\\Vendor.App")));
    EXPECT_TRUE(TQuickReg::KeyExists(QStringLiteral("HKCU\\Software\\Classes\\AppUserModelId\\Vendor.App")));
}

TEST_F(QorRegistryTest, DeletingAKeyUnderAMissingParentDeletesNothing)
{
    // Target sits directly under the hive. If deletion opened Missing, failed and went on from the
    // hive's root, it would remove this key.
    Registry.CreateKey(QStringLiteral("HKCU\\Target\\Child"));
    EXPECT_FALSE(Registry.DeleteKey(QStringLiteral("HKCU\\Missing\\Target")));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("HKCU\\Target\\Child")));
    EXPECT_TRUE(Registry.DeleteKey(QStringLiteral("HKCU\\Target")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("HKCU\\Target")));
}

TEST_F(QorRegistryTest, CloningTakesTheFirstFreeNumberedName)
{
    for (const char* name : {"Foo", "Foo(2)", "Foo(3)"})
        Registry.CreateKey(QStringLiteral("HKCU\\Software\\") + QString::fromLatin1(name));
    Registry.WriteValue(QStringLiteral("HKCU\\Software\\Foo"), QStringLiteral("Size"), 42);

    // Foo itself, Foo(2) and Foo(3) are taken, which leaves 4. The result is the bare name, not a
    // full location.
    EXPECT_EQ(Registry.CloneKey(QStringLiteral("HKCU\\Software\\Foo")), QStringLiteral("Foo(4)"));
    EXPECT_EQ(Registry.GetIntValue(QStringLiteral("HKCU\\Software\\Foo(4)"), QStringLiteral("Size")), 42);
    // Cloning must leave the source's values in place.
    EXPECT_EQ(Registry.GetIntValue(QStringLiteral("HKCU\\Software\\Foo"), QStringLiteral("Size")), 42);
}

TEST_F(QorRegistryTest, FailuresAreSilencedByDefaultAndRaisedOnRequest)
{
    Registry.CreateKey(QStringLiteral("HKCU\\Software\\App"));
    EXPECT_EQ(Registry.GetIntValue(QStringLiteral("HKCU\\Software\\App"), QStringLiteral("Missing")), 0);
    // The same read that gave 0 while silenced now raises, with the value's name in the message.
    EXPECT_EQ(FailureOf([&] { Registry.GetIntValue(QStringLiteral("HKCU\\Software\\App"), QStringLiteral("Missing")); }),
              QStringLiteral("Failed to get data for 'Missing'"));
    // A key that cannot be opened is no failure: the read answers empty either way.
    EXPECT_EQ(FailureOf([&] { Registry.GetIntValue(QStringLiteral("HKCU\\Software\\Nowhere"), QStringLiteral("X")); }),
              QStringLiteral("no failure"));
    // KeyExists never raises, not even for a handle that names no hive.
    Registry.SetSilenceErrors(false);
    Registry.SetManualHive(HKEY{7});
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software")));
    // Creation does raise for the same handle, which shows that KeyExists above stayed quiet on
    // purpose and not because silencing was on.
    EXPECT_THROW(Registry.CreateKey(QStringLiteral("Software")), Platform::Exception);
}

TEST_F(QorRegistryTest, QuickValuesReportWhetherTheyExistAfterwards)
{
    const QString key = QStringLiteral("HKCU\\Software\\Quick");
    EXPECT_FALSE(TQuickReg::WriteValue(key, QStringLiteral("Count"), 5)); // no key yet: nothing written
    TQuickReg::CreateKey(key);
    EXPECT_TRUE(TQuickReg::WriteValue(key, QStringLiteral("Count"), 5));
    EXPECT_TRUE(TQuickReg::WriteValue(key, QStringLiteral("Enabled"), false));
    EXPECT_TRUE(TQuickReg::WriteValue(key, QStringLiteral("Name"), QStringLiteral("Quick")));

    // Any number other than zero reads as true, here 5.
    EXPECT_TRUE(TQuickReg::GetBoolValue(key, QStringLiteral("Count")));
    EXPECT_FALSE(TQuickReg::GetBoolValue(key, QStringLiteral("Enabled")));
    // There is no boolean kind in the registry, so false is stored as an integer.
    EXPECT_EQ(Registry.GetValueType(key, QStringLiteral("Enabled")), TRegDataType::rdInteger);
    EXPECT_EQ(TQuickReg::GetStringValue(key, QStringLiteral("Name")), QStringLiteral("Quick"));
    // For a deletion, true means that the value is gone, as the next check confirms.
    EXPECT_TRUE(TQuickReg::DeleteValue(key, QStringLiteral("Name")));
    EXPECT_FALSE(TQuickReg::ValueExists(key, QStringLiteral("Name")));
}

TEST_F(QorRegistryTest, ValuesReadAsTextByKind)
{
    const QString key = QStringLiteral("HKCU\\Software\\Text");
    Registry.CreateKey(key);
    Registry.WriteValue(key, QStringLiteral("String"), QStringLiteral("hello"));
    Registry.WriteValue(key, QStringLiteral("Integer"), -12);
    Registry.WriteValue(key, QStringLiteral("Float"), 1.5);
    Registry.WriteCurrency(key, QStringLiteral("Price"), 9.99);

    struct Case {
        const char* Name;
        const char* AsString;
        const char* AsStringEx;
    };
    // The plain text form covers strings and integers and leaves other kinds empty. The Ex form
    // writes their bytes in hexadecimal, lowest first: the double 1.5 is 3FF8000000000000, so it
    // ends in F8 3F.
    const Case cases[] = {
        {"String", "hello", "hello"},
        {"Integer", "-12", "-12"},
        {"Float", "", "00 00 00 00 00 00 F8 3F"},
        {"Missing", "", ""},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(Registry.GetValueAsString(key, name), QString::fromLatin1(c.AsString)) << c.Name;
        EXPECT_EQ(Registry.GetValueAsStringEx(key, name), QString::fromLatin1(c.AsStringEx)) << c.Name;
    }
    EXPECT_EQ(Registry.GetFloatValue(key, QStringLiteral("Float")), 1.5);
    // Currency is compared as a floating-point number, because 9.99 has no exact binary form.
    EXPECT_DOUBLE_EQ(Registry.GetCurrencyValue(key, QStringLiteral("Price")), 9.99);
    EXPECT_TRUE(Registry.GetBooleanValue(key, QStringLiteral("Integer")));
}

TEST_F(QorRegistryTest, MovingCopiesEveryValueUnchangedAndRemovesTheSource)
{
    {
        // Lives in a block of its own, so its key is no longer held open when the copy and the
        // move begin.
        TRegistry source;
        ASSERT_TRUE(source.OpenKey(QStringLiteral("Software\\Old\\Sub\\Deeper"), true));
        source.WriteMultiString(QStringLiteral("List"), {QStringLiteral("a"), QStringLiteral("b")});
        // The kind is none of the standard ones, so copying must carry kind and bytes along
        // without interpreting them. The length 2 is given because the first byte is zero and
        // would end a C string.
        source.WriteRawValue(QStringLiteral("Raw"), {TRegValueKind(0x4711), QByteArray("\x00\xFF", 2)});
    }
    Registry.WriteValue(QStringLiteral("HKCU\\Software\\Old"), QStringLiteral("Top"), QStringLiteral("t"));

    // The copy is made first, since the move removes the source both start from.
    EXPECT_TRUE(Registry.CopyKey(QStringLiteral("HKCU\\Software\\Old"), QStringLiteral("HKCU\\Software\\Copy")));
    // The destination names no hive and so means the current user's, the same one as the source.
    EXPECT_TRUE(Registry.MoveKey(QStringLiteral("HKCU\\Software\\Old"), QStringLiteral("Software\\New"), true));

    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("HKCU\\Software\\Old")));
    for (const char* root : {"Software\\New", "Software\\Copy"}) {
        TRegistry moved(KEY_READ);
        ASSERT_TRUE(moved.OpenKey(QString::fromLatin1(root), false)) << root;
        EXPECT_EQ(moved.ReadString(QStringLiteral("Top")), QStringLiteral("t"));
        // Without a leading backslash the path is relative to the key just opened, so this reaches
        // Sub\Deeper below the root of this round.
        ASSERT_TRUE(moved.OpenKey(QStringLiteral("Sub\\Deeper"), false)) << root;
        EXPECT_EQ(moved.ReadMultiString(QStringLiteral("List")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        const auto raw = moved.ReadRawValue(QStringLiteral("Raw"));
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->Kind, TRegValueKind(0x4711));
        EXPECT_EQ(raw->Data, QByteArray("\x00\xFF", 2));
    }
    // The second argument is only the new name; the key stays under the same parent and takes its
    // whole tree along.
    EXPECT_TRUE(Registry.RenameKey(QStringLiteral("HKCU\\Software\\Copy"), QStringLiteral("Renamed")));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("HKCU\\Software\\Renamed\\Sub\\Deeper")));
    EXPECT_FALSE(Registry.MoveKey(QStringLiteral("HKCU\\Software\\Gone"), QStringLiteral("Software\\Else"), true));
}

TEST_F(QorRegistryTest, AKeyIsNeverMovedIntoItselfOrIntoAnotherHive)
{
    Registry.CreateKey(QStringLiteral("HKCU\\Software\\Loop"));
    // Key names ignore letter case, so LOOP is the source itself. Moving it there and then
    // removing the source would lose the key.
    EXPECT_FALSE(Registry.MoveKey(QStringLiteral("HKCU\\Software\\Loop"), QStringLiteral("Software\\LOOP"), true));
    // A destination below the source would make the copy part of what is being copied.
    EXPECT_EQ(FailureOf([&] { Registry.CopyKey(QStringLiteral("HKCU\\Software\\Loop"), QStringLiteral("Software\\Loop\\In")); }),
              QStringLiteral("Cannot move the registry key HKCU\\Software\\Loop into itself."));
    EXPECT_EQ(FailureOf([&] { Registry.CopyKey(QStringLiteral("HKCU\\Software\\Loop"), QStringLiteral("HKLM\\Software\\Loop")); }),
              QStringLiteral("A registry key can only be moved inside its own hive."));
    EXPECT_TRUE(Registry.KeyExists(QStringLiteral("HKCU\\Software\\Loop")));
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("HKCU\\Software\\Loop\\In")));
}

TEST_F(QorRegistryTest, ADeniedMachineWriteFollowsTheSilencingRule)
{
    Registry.CreateKey(QStringLiteral("HKLM\\Software\\Vendor"));
    // The rights are dropped in a child, because the test process still needs its own for the
    // checks below. The exit code tells the result: 1 when the silenced part goes wrong, 2 for a
    // wrong message, 3 when nothing was raised, 0 when all went well.
    const int code = RunInChild([this] {
        DropAdministratorRights(Sandbox);
        TWinRegistry user;
        // Must return quietly even though the write is denied; silencing is still on.
        user.WriteValue(QStringLiteral("HKLM\\Software\\Vendor"), QStringLiteral("Silenced"), 1);
        if (user.CreateKey(QStringLiteral("HKLM\\Software\\Other")) || !user.KeyExists(QStringLiteral("HKLM\\Software\\Vendor")))
            return 1;
        user.SetSilenceErrors(false);
        try {
            user.WriteValue(QStringLiteral("HKLM\\Software\\Vendor"), QStringLiteral("Raised"), 1);
        } catch (const Platform::Exception& e) {
            return e.Message() == QStringLiteral("Access to the registry hive HKEY_LOCAL_MACHINE is denied.") ? 0 : 2;
        }
        return 3;
    });
    // Comes before the checks, which read the same hive from this process.
    RestoreOwnerRights(Sandbox);
    EXPECT_EQ(code, 0);
    // No value names at all means that neither the silenced nor the raised write left anything
    // behind.
    EXPECT_TRUE(Registry.GetValueNames(QStringLiteral("HKLM\\Software\\Vendor")).isEmpty());
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("HKLM\\Software\\Other")));
}

// A move killed at any moment leaves either the whole move or none of it.
class QorRegistryKillTest : public QorRegistryTest {
protected:
    // Together with four values each this makes 300 * 4 = 1200 values, enough for a move to take
    // some time and for a partial one to show in the count.
    static constexpr int SubkeyCount = 300;
    static constexpr int ValuesPerSubkey = 4;
    const QString Source = QStringLiteral("Software\\Big");
    const QString Destination = QStringLiteral("Software\\Moved");

    void CreateSource()
    {
        TRegistry registry;
        // Groups all the writes; they are kept only through the Commit at the end.
        TRegistryTransaction transaction(registry);
        for (int k = 0; k < SubkeyCount; ++k) {
            // The leading backslash starts at the hive's root. Without it each key would be opened
            // below the previous one, because the same object is used in every round.
            ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Big\\Key%1").arg(k), true));
            for (int v = 0; v < ValuesPerSubkey; ++v)
                registry.WriteInteger(QStringLiteral("V%1").arg(v), k * v);
        }
        transaction.Commit();
    }

    /// Values below the key (a path in the current user's hive), or -1 when it does not exist.
    static int CountValues(const QString& path)
    {
        TRegistry registry(KEY_READ);
        // Opened without creating, so that counting a missing key does not bring it into being.
        if (!registry.OpenKey(path, false))
            return -1;
        int count = int(registry.GetValueNames().size());
        for (const QString& subkey : registry.GetKeyNames()) {
            // A second object is used because its path starts at the hive's root, while registry
            // has a key open. One level is enough: CreateSource puts no keys below its subkeys.
            TRegistry below(KEY_READ);
            below.OpenKey(path + QLatin1Char('\\') + subkey, false);
            count += int(below.GetValueNames().size());
        }
        return count;
    }

    pid_t StartMove()
    {
        // The child builds its own TWinRegistry and reports success as exit code 0.
        return StartChild([this] { return TWinRegistry().MoveKey(Source, Destination, true) ? 0 : 1; });
    }
};

TEST_F(QorRegistryKillTest, AKilledMoveLeavesTheStoreBeforeOrAfterIt)
{
    constexpr int Complete = SubkeyCount * ValuesPerSubkey;
    CreateSource();
    QElapsedTimer timer;
    timer.start();
    // The first move runs undisturbed. It shows that a complete move works and measures how long
    // it takes.
    ASSERT_EQ(WaitForChild(StartMove()), 0);
    // At least 1, because the random delay below needs an upper bound above zero.
    const qint64 moveMs = std::max<qint64>(timer.elapsed(), 1);
    ASSERT_EQ(CountValues(Destination), Complete);
    ASSERT_EQ(CountValues(Source), -1);

    int killedMidway = 0;
    for (int attempt = 0; attempt < 6; ++attempt) {
        // A move killed too early leaves no destination, and then there is nothing to delete.
        // CreateSource then writes the same values over the source that remained.
        TRegistry().DeleteKey(Destination);
        CreateSource();
        const pid_t child = StartMove();
        // The delay lies between 0 and moveMs - 1, for example 0 to 39 for a move of 40 ms, so the
        // kills fall at different stages.
        std::this_thread::sleep_for(std::chrono::milliseconds(QRandomGenerator::global()->bounded(moveMs)));
        kill(child, SIGKILL);
        // A child ended by the signal is reported as 128 + 9 = 137. One that finished its move
        // before the kill is not counted.
        if (WaitForChild(child) == 128 + SIGKILL)
            ++killedMidway;
        const int source = CountValues(Source);
        const int destination = CountValues(Destination);
        // Exactly one of the two keys may exist, with all 1200 values. A count in between, or both
        // keys at once, would mean a move cut in half.
        EXPECT_TRUE((source == Complete && destination == -1) || (source == -1 && destination == Complete))
            << "attempt " << attempt << ": source " << source << ", destination " << destination;
    }
    // Only recorded, not checked, because timing decides how many children are caught before they
    // finish.
    RecordProperty("KilledMidway", killedMidway);
}

} // namespace
