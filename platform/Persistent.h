#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace Platform {

class TPersistent;

/// What a published property holds; decides how it is copied, stored and animated.
enum class TPropertyKind : std::uint8_t { Integer, Int64, Float, Boolean, String, Color, Enumeration, Object };

/// One published property: readable and writable by name at run time.
struct TPropertyInfo {
    QString Name;
    TPropertyKind Kind;
    std::function<QVariant(const TPersistent&)> Get;
    std::function<void(TPersistent&, const QVariant&)> Set;
};

/// A class's published properties, its ancestors' first.
class TPropertyList {
public:
    TPropertyList() = default;
    explicit TPropertyList(const TPropertyList& inherited, std::vector<TPropertyInfo> own);

    const TPropertyInfo* Find(QStringView name) const; ///< case-insensitive, as property names are
    const std::vector<TPropertyInfo>& Items() const { return FItems; }

private:
    std::vector<TPropertyInfo> FItems;
};

/// Typed accessors for a property table entry of class C.
template <class C, class V>
TPropertyInfo PublishProperty(const QString& name, TPropertyKind kind, V (C::*getter)() const, void (C::*setter)(V))
{
    return {name, kind,
            [getter](const TPersistent& o) { return QVariant::fromValue((static_cast<const C&>(o).*getter)()); },
            [setter](TPersistent& o, const QVariant& v) { (static_cast<C&>(o).*setter)(v.value<V>()); }};
}

/// Accessors for a property whose getter returns a const reference (strings, for instance).
template <class C, class V>
TPropertyInfo PublishProperty(const QString& name, TPropertyKind kind, const V& (C::*getter)() const,
                              void (C::*setter)(const V&))
{
    return {name, kind,
            [getter](const TPersistent& o) { return QVariant::fromValue((static_cast<const C&>(o).*getter)()); },
            [setter](TPersistent& o, const QVariant& v) { (static_cast<C&>(o).*setter)(v.value<V>()); }};
}

/// Accessors for an enumeration property, read and written as its integer value.
template <class C, class E>
TPropertyInfo PublishEnumProperty(const QString& name, E (C::*getter)() const, void (C::*setter)(E))
{
    return {name, TPropertyKind::Enumeration,
            [getter](const TPersistent& o) { return QVariant(static_cast<int>((static_cast<const C&>(o).*getter)())); },
            [setter](TPersistent& o, const QVariant& v) { (static_cast<C&>(o).*setter)(static_cast<E>(v.toInt())); }};
}

/// Base of objects whose published properties can be read, written and copied by name.
class TPersistent {
public:
    virtual ~TPersistent() = default;

    /// The class's name as the class library reports it ("TPersistent", "TControl", ...).
    virtual QString ClassName() const { return QStringLiteral("TPersistent"); }
    /// The published properties of the object's class, inherited ones included.
    virtual const TPropertyList& PublishedProperties() const;

    /// Copies Source into this object; the base only knows how to refuse.
    virtual void Assign(const TPersistent& Source);

    bool HasProperty(QStringView name) const { return PublishedProperties().Find(name) != nullptr; }
    QVariant GetPropertyValue(QStringView name) const;    ///< raises for an unknown name
    void SetPropertyValue(QStringView name, const QVariant& value);

protected:
    /// Lets Source's class copy itself into Dest; the base raises the assignment error.
    virtual void AssignTo(TPersistent& Dest) const;
    /// Copies, in Source's order, every published property of Source that this object also publishes
    /// and may write, through this object's setters; the others keep their values.
    void AssignPublishedProperties(const TPersistent& Source);
};

/// Accessors for a sub-object property: read as the object, written by assigning to it.
template <class C, class T>
TPropertyInfo PublishObjectProperty(const QString& name, T& (C::*getter)())
{
    return {name, TPropertyKind::Object,
            [getter](const TPersistent& o) {
                return QVariant::fromValue(static_cast<TPersistent*>(&(const_cast<C&>(static_cast<const C&>(o)).*getter)()));
            },
            [getter](TPersistent& o, const QVariant& v) {
                if (auto* source = v.value<TPersistent*>())
                    (static_cast<C&>(o).*getter)().Assign(*source);
            }};
}

} // namespace Platform
