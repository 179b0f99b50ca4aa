#pragma once

#include "Persistent.h"

#include <QDataStream>

/// Published properties in a binary stream: what a component's SaveToStream writes and its
/// LoadFromStream reads back. The stream is little-endian; values are written by property kind.
namespace Platform {

/// Marks a stream as holding objects written here.
void WriteStreamSignature(QDataStream& Stream);
/// Raises "Invalid stream format" when the stream does not begin with the signature.
void ReadStreamSignature(QDataStream& Stream);

/// Writes every published property of Object that can be written back: plain values as they read,
/// sub-objects as their own property lists. Read-only properties and empty sub-objects are left out.
void WritePublishedProperties(QDataStream& Stream, const TPersistent& Object);
/// Sets the properties a WritePublishedProperties list names on Object, in the stream's order.
/// Raises on a name Object does not publish, a kind that differs from the published one, a list
/// nested too deep or a stream that ends early or holds damaged data.
void ReadPublishedProperties(QDataStream& Stream, TPersistent& Object);

/// Writes a string; ReadString raises where WritePublishedProperties's reader would.
void WriteString(QDataStream& Stream, const QString& Text);
QString ReadString(QDataStream& Stream);
/// Raises "Stream read error" when the stream ended early or holds damaged data.
void CheckStream(const QDataStream& Stream);

} // namespace Platform
