/*
 * Turns the published properties of an object into a flat binary list and back. Writing emits a
 * name, a kind number and a value for each property, with an empty name closing the list; a
 * sub-object is a nested list in the place of a value. Reading looks each name up on the target
 * object, so the order may differ from the published one. Byte order and stream version are left
 * as the caller set them, so both sides must configure the stream alike.
 */
#include "PersistentStream.h"

#include "Exception.h"

namespace Platform {

namespace {

constexpr quint32 Signature = 0x31435051; // "QPC1" as it lies in the stream
/// Sub-objects of sub-objects: deeper nesting only comes from damaged data.
constexpr int MaxNesting = 8;

void WriteValue(QDataStream& Stream, const TPropertyInfo& Info, const QVariant& Value, int Depth);

void WriteList(QDataStream& Stream, const TPersistent& Object, int Depth)
{
    // The caller's object is depth 0, so depths 0 to 8 pass and 9 raises. This also ends the
    // recursion when objects refer to each other in a ring.
    if (Depth > MaxNesting)
        throw Exception(QStringLiteral("%1 holds itself too deeply to be written").arg(Object.ClassName()));
    for (const TPropertyInfo& info : Object.PublishedProperties().Items()) {
        // ReadList refuses a name without a setter, so writing one would make the list unreadable.
        if (!info.Set)
            continue;
        const QVariant value = info.Get(Object);
        // WriteValue dereferences the pointer, so a null sub-object has to be dropped here, before
        // its name is written.
        if (info.Kind == TPropertyKind::Object && !value.value<TPersistent*>())
            continue;
        WriteString(Stream, info.Name);
        // The kind's number is part of the stream format: renumbering TPropertyKind makes existing
        // streams unreadable.
        Stream << static_cast<quint8>(info.Kind);
        WriteValue(Stream, info, value, Depth);
    }
    WriteString(Stream, QString());
}

void WriteValue(QDataStream& Stream, const TPropertyInfo& Info, const QVariant& Value, int Depth)
{
    switch (Info.Kind) {
    case TPropertyKind::Integer:
    case TPropertyKind::Enumeration: Stream << static_cast<qint32>(Value.toInt()); break;
    case TPropertyKind::Int64: Stream << static_cast<qint64>(Value.toLongLong()); break;
    case TPropertyKind::Float: Stream << Value.toDouble(); break;
    case TPropertyKind::Boolean: Stream << Value.toBool(); break;
    case TPropertyKind::String: WriteString(Stream, Value.toString()); break;
    case TPropertyKind::Color: Stream << static_cast<quint32>(Value.toUInt()); break;
    case TPropertyKind::Object: WriteList(Stream, *Value.value<TPersistent*>(), Depth + 1); break;
    }
}

template <class T>
T Read(QDataStream& Stream)
{
    T value{};
    Stream >> value;
    CheckStream(Stream);
    return value;
}

// Properties are set as they are read, so those ahead of an error keep their new values.
void ReadList(QDataStream& Stream, TPersistent& Object, int Depth)
{
    if (Depth > MaxNesting)
        throw Exception(QStringLiteral("Stream read error"));
    for (QString name = ReadString(Stream); !name.isEmpty(); name = ReadString(Stream)) {
        const TPropertyInfo* info = Object.PublishedProperties().Find(name);
        if (!info || !info->Set)
            throw Exception(QStringLiteral("Property %1 does not exist").arg(name));
        // The kind decides how many bytes follow, so it must match before the value is read.
        if (Read<quint8>(Stream) != static_cast<quint8>(info->Kind))
            throw Exception(QStringLiteral("Invalid property value: %1").arg(name));
        switch (info->Kind) {
        case TPropertyKind::Integer:
        case TPropertyKind::Enumeration: info->Set(Object, QVariant(Read<qint32>(Stream))); break;
        case TPropertyKind::Int64: info->Set(Object, QVariant(Read<qint64>(Stream))); break;
        case TPropertyKind::Float: info->Set(Object, QVariant(Read<double>(Stream))); break;
        case TPropertyKind::Boolean: info->Set(Object, QVariant(Read<bool>(Stream))); break;
        case TPropertyKind::String: info->Set(Object, QVariant(ReadString(Stream))); break;
        case TPropertyKind::Color: info->Set(Object, QVariant(Read<quint32>(Stream))); break;
        case TPropertyKind::Object: {
            // The sub-object that Object already holds is filled in place; nothing is created for
            // a null one.
            auto* sub = info->Get(Object).value<TPersistent*>();
            if (!sub)
                throw Exception(QStringLiteral("Property %1 does not exist").arg(name));
            ReadList(Stream, *sub, Depth + 1);
            break;
        }
        }
    }
}

} // namespace

void WriteStreamSignature(QDataStream& Stream)
{
    Stream << Signature;
}

void ReadStreamSignature(QDataStream& Stream)
{
    quint32 signature = 0;
    Stream >> signature;
    if (Stream.status() != QDataStream::Ok || signature != Signature)
        throw Exception(QStringLiteral("Invalid stream format"));
}

void WritePublishedProperties(QDataStream& Stream, const TPersistent& Object)
{
    WriteList(Stream, Object, 0);
}

void ReadPublishedProperties(QDataStream& Stream, TPersistent& Object)
{
    ReadList(Stream, Object, 0);
}

void WriteString(QDataStream& Stream, const QString& Text)
{
    Stream << Text;
}

QString ReadString(QDataStream& Stream)
{
    QString text;
    Stream >> text;
    CheckStream(Stream);
    return text;
}

void CheckStream(const QDataStream& Stream)
{
    if (Stream.status() != QDataStream::Ok)
        throw Exception(QStringLiteral("Stream read error"));
}

} // namespace Platform
