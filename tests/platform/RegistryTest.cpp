#include "Registry.h"

#include "Exception.h"
#include "../RegistrySandbox.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Platform;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    TRegistrySandbox Sandbox;

    /// A registry on the current-user hive with `path` open (created when missing).
    static std::unique_ptr<TRegistry> Open(const QString& path, HKEY hive = HKEY_CURRENT_USER)
    {
        auto registry = std::make_unique<TRegistry>();
        registry->SetRootKey(hive);
        EXPECT_TRUE(registry->OpenKey(path, true));
        return registry;
    }
};

TEST_F(RegistryTest, KeysAndValuesAreFoundInAnyCaseAndKeepTheCaseTheyWereCreatedWith)
{
    auto registry = Open(QStringLiteral("Software\\Quorvel\\Ärger"));
    registry->WriteString(QStringLiteral("InstallPath"), QStringLiteral("/opt/app"));
    registry->WriteString(QStringLiteral("INSTALLPATH"), QStringLiteral("/opt/other"));
    registry->CloseKey();

    EXPECT_TRUE(registry->KeyExists(QStringLiteral("SOFTWARE\\quorvel\\äRGER")));
    ASSERT_TRUE(registry->OpenKey(QStringLiteral("software\\QUORVEL"), false));
    EXPECT_EQ(registry->GetKeyNames(), QStringList{QStringLiteral("Ärger")});
    ASSERT_TRUE(registry->OpenKey(QStringLiteral("ärger"), false));
    EXPECT_EQ(registry->CurrentPath(), QStringLiteral("software\\QUORVEL\\ärger"));
    EXPECT_EQ(registry->GetValueNames(), QStringList{QStringLiteral("InstallPath")});
    EXPECT_EQ(registry->ReadString(QStringLiteral("installpath")), QStringLiteral("/opt/other"));
}

TEST_F(RegistryTest, EachKindReadsBackAsWrittenAndReportsItsType)
{
    auto registry = Open(QStringLiteral("Software\\Kinds"));
    registry->WriteString(QStringLiteral("String"), QStringLiteral("text ✓"));
    registry->WriteExpandString(QStringLiteral("Expand"), QStringLiteral("%HOME%/bin"));
    registry->WriteMultiString(QStringLiteral("Multi"), {QStringLiteral("one"), QStringLiteral("two")});
    registry->WriteInteger(QStringLiteral("Integer"), -7);
    registry->WriteInt64(QStringLiteral("Int64"), 1LL << 40);
    registry->WriteBinaryData(QStringLiteral("Binary"), QByteArray("\x01\xAB", 2));
    registry->WriteFloat(QStringLiteral("Float"), 2.5);
    registry->WriteCurrency(QStringLiteral("Currency"), 12.3456);
    registry->WriteRawValue(QStringLiteral("Link"), {TRegValueKind::Link, QByteArray("\x00\x01", 2)});

    struct Case {
        const char* Name;
        TRegDataType Type;
        int Size;
        const char* Text;
    };
    const Case cases[] = {
        {"String", TRegDataType::rdString, 14, "text ✓"},
        {"Expand", TRegDataType::rdExpandString, 22, "%HOME%/bin"},
        {"Multi", TRegDataType::rdMultiString, 18, "one\ntwo"},
        {"Integer", TRegDataType::rdInteger, 4, "-7"},
        {"Int64", TRegDataType::rdInt64, 8, "1099511627776"},
        {"Binary", TRegDataType::rdBinary, 2, "01 AB"},
        {"Float", TRegDataType::rdBinary, 8, "00 00 00 00 00 00 04 40"},
        {"Link", TRegDataType::rdUnknown, 2, "00 01"},
        {"Missing", TRegDataType::rdUnknown, -1, ""},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        EXPECT_EQ(registry->GetDataType(name), c.Type) << c.Name;
        EXPECT_EQ(registry->GetDataSize(name), c.Size) << c.Name;
        EXPECT_EQ(registry->GetDataAsString(name), QString::fromUtf8(c.Text)) << c.Name;
    }
    EXPECT_EQ(registry->ReadString(QStringLiteral("Expand")), QStringLiteral("%HOME%/bin"));
    EXPECT_EQ(registry->ReadMultiString(QStringLiteral("Multi")), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Integer")), -7);
    EXPECT_EQ(registry->ReadInt64(QStringLiteral("Int64")), 1LL << 40);
    EXPECT_EQ(registry->ReadFloat(QStringLiteral("Float")), 2.5);
    EXPECT_DOUBLE_EQ(registry->ReadCurrency(QStringLiteral("Currency")), 12.3456);
    EXPECT_EQ(registry->ReadRawValue(QStringLiteral("Link"))->Kind, TRegValueKind::Link);
}

TEST_F(RegistryTest, ReadingAMissingOrMistypedValueFailsAsTheRegistryClassDoes)
{
    auto registry = Open(QStringLiteral("Software\\Reads"));
    registry->WriteString(QStringLiteral("Text"), QStringLiteral("5"));

    EXPECT_EQ(registry->ReadString(QStringLiteral("Missing")), QString());
    const auto message = [&](auto read) -> QString {
        try {
            read();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(message([&] { registry->ReadInteger(QStringLiteral("Missing")); }),
              QStringLiteral("Failed to get data for 'Missing'"));
    EXPECT_EQ(message([&] { registry->ReadInteger(QStringLiteral("Text")); }),
              QStringLiteral("Invalid data type for 'Text'"));
    EXPECT_EQ(message([&] { registry->ReadFloat(QStringLiteral("Text")); }),
              QStringLiteral("Invalid data type for 'Text'"));
}

TEST_F(RegistryTest, DeletingAKeyTakesItsWholeSubtree)
{
    {
        auto registry = Open(QStringLiteral("Software\\App\\Settings\\Deep"));
        registry->WriteInteger(QStringLiteral("Level"), 3);
        registry->CloseKey();
        EXPECT_TRUE(registry->DeleteKey(QStringLiteral("Software\\APP")));
        EXPECT_FALSE(registry->DeleteKey(QStringLiteral("Software\\App")));
        EXPECT_FALSE(registry->KeyExists(QStringLiteral("Software\\App")));
        EXPECT_TRUE(registry->KeyExists(QStringLiteral("Software")));
    }
    auto again = Open(QStringLiteral("Software\\App\\Settings\\Deep"));
    EXPECT_TRUE(again->GetValueNames().isEmpty());
}

TEST_F(RegistryTest, KeysOfAnyDepthAreDeletedButNoneIsMadeDeeperThanTheLimit)
{
    const auto path = [](int depth) {
        QStringList names(depth, QStringLiteral("k"));
        names.first() = QStringLiteral("Software");
        return names.join(u'\\');
    };
    TRegistry registry;
    EXPECT_TRUE(registry.CreateKey(path(MaxKeyDepth)));
    EXPECT_THROW(registry.CreateKey(path(MaxKeyDepth + 1)), Exception);
    EXPECT_THROW(registry.OpenKey(path(MaxKeyDepth + 1), true), Exception);
    EXPECT_FALSE(registry.KeyExists(path(MaxKeyDepth + 1)));
    registry.CreateKey(QStringLiteral("Software\\Tree\\a\\b"));
    EXPECT_THROW(registry.MoveKey(QStringLiteral("Software\\Tree"), path(MaxKeyDepth - 1) + QStringLiteral("\\Tree"), true),
                 Exception);
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Software\\Tree\\a\\b")));

    // A tree deeper than SQLite's trigger recursion limit, as an older store may hold it.
    registry.CloseKey();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RegistryHiveFile(HKEY_CURRENT_USER)).constData(), &db), SQLITE_OK);
    const char* deepen =
        "WITH RECURSIVE chain(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM chain WHERE n < 1500)"
        " INSERT INTO keys(id, parent, name, folded)"
        " SELECT 100000 + n, CASE n WHEN 1 THEN (SELECT id FROM keys WHERE folded = 'tree') ELSE 99999 + n END, 'd', 'd'"
        " FROM chain";
    EXPECT_EQ(sqlite3_exec(db, deepen, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_TRUE(registry.KeyExists(QStringLiteral("Software\\Tree\\d\\d\\d")));

    EXPECT_TRUE(registry.DeleteKey(QStringLiteral("Software")));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Software")));
    EXPECT_TRUE(registry.CreateKey(QStringLiteral("Software\\Again")));
}

TEST_F(RegistryTest, MovingAKeyTakesValuesAndSubkeysAndRefusesToOverwrite)
{
    auto registry = Open(QStringLiteral("Software\\Old\\Sub"));
    registry->WriteString(QStringLiteral("Name"), QStringLiteral("value"));
    registry->CloseKey();
    registry->CreateKey(QStringLiteral("Software\\Taken"));

    EXPECT_FALSE(registry->MoveKey(QStringLiteral("Software\\Old"), QStringLiteral("Software\\Taken"), true));
    EXPECT_FALSE(registry->MoveKey(QStringLiteral("Software\\Missing"), QStringLiteral("Software\\New"), true));
    EXPECT_TRUE(registry->MoveKey(QStringLiteral("Software\\Old"), QStringLiteral("Software\\Copy"), false));
    EXPECT_TRUE(registry->MoveKey(QStringLiteral("Software\\Old"), QStringLiteral("Other\\New"), true));
    EXPECT_TRUE(registry->MoveKey(QStringLiteral("Software\\Copy"), QStringLiteral("Software\\COPY"), true));
    EXPECT_THROW(registry->MoveKey(QStringLiteral("Other"), QStringLiteral("Other\\New\\Inside"), true), Exception);

    EXPECT_FALSE(registry->KeyExists(QStringLiteral("Software\\Old")));
    ASSERT_TRUE(registry->OpenKey(QStringLiteral("Software"), false));
    EXPECT_EQ(registry->GetKeyNames(), (QStringList{QStringLiteral("COPY"), QStringLiteral("Taken")}));
    for (const QString& path : {QStringLiteral("\\Other\\New\\Sub"), QStringLiteral("\\Software\\Copy\\Sub")}) {
        ASSERT_TRUE(registry->OpenKey(path, false)) << path.toStdString();
        EXPECT_EQ(registry->ReadString(QStringLiteral("Name")), QStringLiteral("value"));
    }
}

TEST_F(RegistryTest, HivesLiveInTheOverrideFolderOrInTheUserAndSystemFolders)
{
    EXPECT_EQ(RegistryHiveFile(HKEY_CURRENT_USER), Sandbox.Path(QStringLiteral("registry/HKEY_CURRENT_USER.db")));
    EXPECT_EQ(RegistryHiveFile(HKEY_LOCAL_MACHINE), Sandbox.Path(QStringLiteral("registry/HKEY_LOCAL_MACHINE.db")));
    EXPECT_THROW(RegistryHiveFile(HKEY{42}), Exception);
    EXPECT_TRUE(IsMachineHive(HKEY_CLASSES_ROOT));
    EXPECT_FALSE(IsMachineHive(HKEY_CURRENT_USER));

    qunsetenv("QOR_REGISTRY_DIR");
    EXPECT_EQ(RegistryHiveFile(HKEY_CURRENT_USER),
              Sandbox.Path(QStringLiteral("home/.local/share/qor-registry/HKEY_CURRENT_USER.db")));
    EXPECT_EQ(RegistryHiveFile(HKEY_USERS), QStringLiteral("/var/lib/qor-registry/HKEY_USERS.db"));
}

TEST_F(RegistryTest, ReadingAnUnusedHiveCreatesNothing)
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CURRENT_CONFIG);
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("System")));
    ASSERT_TRUE(registry.OpenKey(QString(), false));
    EXPECT_TRUE(registry.GetKeyNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(RegistryHiveFile(HKEY_CURRENT_CONFIG)));
}

TEST_F(RegistryTest, AUserMayReadButNotChangeAMachineHive)
{
    Open(QStringLiteral("Software\\Vendor"), HKEY_LOCAL_MACHINE)->WriteString(QStringLiteral("Path"), QStringLiteral("/opt"));
    const int code = RunInChild([this] {
        DropAdministratorRights(Sandbox);
        TRegistry reader(KEY_READ);
        reader.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!reader.OpenKey(QStringLiteral("Software\\Vendor"), false) || reader.ReadString(QStringLiteral("Path")) != QStringLiteral("/opt"))
            return 1;
        TRegistry writer(KEY_WRITE);
        writer.SetRootKey(HKEY_LOCAL_MACHINE);
        try {
            writer.OpenKey(QStringLiteral("Software\\Vendor"), false);
            return 2;
        } catch (const Exception& e) {
            if (e.Message() != QStringLiteral("Access to the registry hive HKEY_LOCAL_MACHINE is denied."))
                return 3;
        }
        try {
            writer.CreateKey(QStringLiteral("Software\\Intruder"));
            return 4;
        } catch (const Exception&) {
        }
        return 0;
    });
    RestoreOwnerRights(Sandbox);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Open(QStringLiteral("Software"), HKEY_LOCAL_MACHINE)->KeyExists(QStringLiteral("Intruder")));
}

TEST_F(RegistryTest, TwoProcessesWritingOneHiveAtOnceBothSucceed)
{
    constexpr int WritesPerProcess = 150;
    Open(QStringLiteral("Software\\Shared"));
    const auto writer = [](int process) {
        return [process] {
            TRegistry registry;
            for (int i = 0; i < WritesPerProcess; ++i) {
                if (!registry.OpenKey(QStringLiteral("\\Software\\Shared\\P%1").arg(i % 7), true))
                    return 1;
                registry.WriteInteger(QStringLiteral("P%1-%2").arg(process).arg(i), i);
            }
            return 0;
        };
    };
    const pid_t first = StartChild(writer(0));
    const pid_t second = StartChild(writer(1));
    EXPECT_EQ(WaitForChild(first), 0);
    EXPECT_EQ(WaitForChild(second), 0);
    auto registry = Open(QStringLiteral("Software\\Shared"));
    int values = 0;
    for (const QString& key : registry->GetKeyNames()) {
        TRegistry reader(KEY_READ);
        ASSERT_TRUE(reader.OpenKey(QStringLiteral("Software\\Shared\\") + key, false));
        values += int(reader.GetValueNames().size());
    }
    EXPECT_EQ(values, 2 * WritesPerProcess);
}

} // namespace
