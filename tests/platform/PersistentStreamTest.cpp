/*
 * Objects are written to a byte array and read back through their published property lists, with
 * no file involved. SampleStream builds a valid stream, Written builds any other by hand, and
 * ReadInto takes either into an object. A stream is a signature followed by records of a property
 * name, a byte for its kind and the value, so the damaged streams can break one part at a time.
 * Writer and reader must agree on the byte order, which both helpers set themselves.
 */
#include "PersistentStream.h"

#include "Exception.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace Platform;

namespace {

/// A sub-object of a single value.
class TInner : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TInner"); }
    const TPropertyList& PublishedProperties() const override
    {
        // The list is built on the first call and shared by all instances, so the returned
        // reference stays valid. It starts from the base class's list and adds its own entries;
        // accessors get the object passed in and hold no instance.
        static const TPropertyList list(TPersistent::PublishedProperties(), {
            PublishProperty<TInner, QString>(QStringLiteral("Label"), TPropertyKind::String, &TInner::Label, &TInner::SetLabel),
        });
        return list;
    }
    const QString& Label() const { return FLabel; }
    void SetLabel(const QString& value) { FLabel = value; }

private:
    QString FLabel;
};

/// One property of every kind, a read-only one and a sub-object.
class TSample : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TSample"); }
    const TPropertyList& PublishedProperties() const override
    {
        // The order and names here are what the stream refers to. Reads has an empty setter, which
        // makes it read-only: the reader refuses its name, so the round trip also depends on the
        // writer leaving it out.
        static const TPropertyList list(TPersistent::PublishedProperties(), {
            PublishProperty<TSample, int>(QStringLiteral("Count"), TPropertyKind::Integer, &TSample::Count, &TSample::SetCount),
            PublishProperty<TSample, qint64>(QStringLiteral("Big"), TPropertyKind::Int64, &TSample::Big, &TSample::SetBig),
            PublishProperty<TSample, float>(QStringLiteral("Scale"), TPropertyKind::Float, &TSample::Scale, &TSample::SetScale),
            PublishProperty<TSample, bool>(QStringLiteral("On"), TPropertyKind::Boolean, &TSample::On, &TSample::SetOn),
            PublishProperty<TSample, QString>(QStringLiteral("Text"), TPropertyKind::String, &TSample::Text, &TSample::SetText),
            PublishProperty<TSample, std::uint32_t>(QStringLiteral("Colour"), TPropertyKind::Color, &TSample::Colour, &TSample::SetColour),
            PublishEnumProperty<TSample, Qt::AlignmentFlag>(QStringLiteral("Side"), &TSample::Side, &TSample::SetSide),
            {QStringLiteral("Reads"), TPropertyKind::Integer, [](const TPersistent&) { return QVariant(7); }, {}},
            PublishObjectProperty<TSample, TInner>(QStringLiteral("Inner"), &TSample::Inner),
        });
        return list;
    }
    int Count() const { return FCount; }
    void SetCount(int value) { FCount = value; }
    qint64 Big() const { return FBig; }
    void SetBig(qint64 value) { FBig = value; }
    float Scale() const { return FScale; }
    void SetScale(float value) { FScale = value; }
    bool On() const { return FOn; }
    void SetOn(bool value) { FOn = value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& value) { FText = value; }
    std::uint32_t Colour() const { return FColour; }
    void SetColour(std::uint32_t value) { FColour = value; }
    Qt::AlignmentFlag Side() const { return FSide; }
    void SetSide(Qt::AlignmentFlag value) { FSide = value; }
    // Returned as a changeable reference and without a setter: the reader fills the existing
    // sub-object in place, and TSample keeps owning it.
    TInner& Inner() { return FInner; }

private:
    int FCount = 0;
    qint64 FBig = 0;
    float FScale = 0;
    bool FOn = false;
    QString FText;
    std::uint32_t FColour = 0;
    Qt::AlignmentFlag FSide = Qt::AlignLeft;
    TInner FInner;
};

/// An object whose sub-object is itself: written out, it would never end.
class TSelfHolder : public TPersistent {
public:
    const TPropertyList& PublishedProperties() const override
    {
        static const TPropertyList list(TPersistent::PublishedProperties(), {
            PublishObjectProperty<TSelfHolder, TSelfHolder>(QStringLiteral("Self"), &TSelfHolder::Self),
        });
        return list;
    }
    // Following Self from any depth leads back to the same object, so only a depth limit can stop
    // the walk.
    TSelfHolder& Self() { return *this; }
};

QByteArray Written(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // QDataStream is big-endian unless told otherwise. ReadInto makes the same setting; changing
    // one of them alone would turn each multi-byte number around.
    stream.setByteOrder(QDataStream::LittleEndian);
    write(stream);
    return bytes;
}

// The signature has to be consumed first, as the properties begin right behind it. Exceptions from
// either step pass through to the calling test.
void ReadInto(const QByteArray& bytes, TPersistent& object)
{
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::LittleEndian);
    ReadStreamSignature(stream);
    ReadPublishedProperties(stream, object);
}

QByteArray SampleStream(const TSample& sample)
{
    return Written([&](QDataStream& s) {
        WriteStreamSignature(s);
        WritePublishedProperties(s, sample);
    });
}

} // namespace

TEST(PersistentStream, EveryKindOfPropertyComesBackAsWritten)
{
    TSample source;
    source.SetCount(-12);
    // The values are picked to show losses: 1 << 40 doesn't fit 32 bits, 1.5 is exact in a float
    // and can be compared directly, the emoji needs two UTF-16 units, and the colour has its top
    // bit set. All differ from the defaults of a new TSample, so a property that was skipped would
    // be noticed.
    source.SetBig(Q_INT64_C(1) << 40);
    source.SetScale(1.5f);
    source.SetOn(true);
    source.SetText(QStringLiteral("Grüße \U0001F600"));
    source.SetColour(0x80FF0083);
    source.SetSide(Qt::AlignRight);
    source.Inner().SetLabel(QStringLiteral("inside"));

    TSample copy;
    ReadInto(SampleStream(source), copy);
    EXPECT_EQ(copy.Count(), -12);
    EXPECT_EQ(copy.Big(), Q_INT64_C(1) << 40);
    EXPECT_EQ(copy.Scale(), 1.5f);
    EXPECT_TRUE(copy.On());
    EXPECT_EQ(copy.Text(), source.Text());
    EXPECT_EQ(copy.Colour(), 0x80FF0083u);
    EXPECT_EQ(copy.Side(), Qt::AlignRight);
    EXPECT_EQ(copy.Inner().Label(), QStringLiteral("inside"));
}

TEST(PersistentStream, DamagedOrForeignDataIsRefusedWithAClearMessage)
{
    TSample sample;
    sample.SetText(QStringLiteral("some text"));
    const QByteArray good = SampleStream(sample);
    // WriteString and the streamed integers imitate a single record by hand, since the regular
    // writer can't produce a name that TSample doesn't publish.
    const QByteArray unknown = Written([](QDataStream& s) {
        WriteStreamSignature(s);
        WriteString(s, QStringLiteral("Missing"));
        s << quint8(0) << qint32(1);
    });
    const QByteArray readOnly = Written([](QDataStream& s) {
        WriteStreamSignature(s);
        WriteString(s, QStringLiteral("Reads"));
        s << quint8(0) << qint32(1);
    });
    const QByteArray wrongKind = Written([](QDataStream& s) {
        WriteStreamSignature(s);
        WriteString(s, QStringLiteral("Count"));
        // Name and value are well-formed by themselves; only the kind byte disagrees with Count,
        // which is published as an integer.
        s << quint8(static_cast<quint8>(TPropertyKind::String));
        WriteString(s, QStringLiteral("twelve"));
    });
    struct Case {
        const char* Name;
        QByteArray Data;
        QString Message;
    };
    // A foreign signature and an empty stream give the same message. The stream cut by five bytes
    // still has its signature, so it fails later, with a read error. Unknown and read-only names
    // are also reported alike.
    const Case cases[] = {
        {"nothing", QByteArray(), QStringLiteral("Invalid stream format")},
        {"another format", QByteArray("PK\x03\x04 zip data"), QStringLiteral("Invalid stream format")},
        {"cut short", good.left(good.size() - 5), QStringLiteral("Stream read error")},
        {"an unknown property", unknown, QStringLiteral("Property Missing does not exist")},
        {"a read-only property", readOnly, QStringLiteral("Property Reads does not exist")},
        {"a value of another kind", wrongKind, QStringLiteral("Invalid property value: Count")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new target for each case keeps values from an earlier, partly read stream out of the
        // next one.
        TSample target;
        try {
            ReadInto(c.Data, target);
            ADD_FAILURE() << "read without complaint";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(PersistentStream, AnObjectHoldingItselfIsRefusedInsteadOfWrittenForever)
{
    TSelfHolder holder;
    // The exception starts in WritePublishedProperties and must leave Written as well, so no
    // half-written bytes are returned.
    EXPECT_THROW(Written([&](QDataStream& s) { WritePublishedProperties(s, holder); }), Exception);

    // Nesting beyond any real object's depth is damaged data.
    const QByteArray deep = Written([](QDataStream& s) {
        WriteStreamSignature(s);
        // An object record has no value of its own: the sub-object's records follow directly. Each
        // pair therefore opens one more level, and holder finds Self again at every one, down to
        // the twentieth.
        for (int i = 0; i < 20; ++i) {
            WriteString(s, QStringLiteral("Self"));
            s << quint8(static_cast<quint8>(TPropertyKind::Object));
        }
    });
    EXPECT_THROW(ReadInto(deep, holder), Exception);
}
