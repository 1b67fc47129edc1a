// Late-bound objects: members (methods and properties) called by name, without regard to letter
// case, with their arguments passed by reference.
//
// A class makes its members callable by listing them once in a MemberTable:
//
//     const dispatch::MemberTable& cKRDatosGeneral::members() {
//         static const dispatch::MemberTable t{
//             {"mdbmod", dispatch::setter(&cKRDatosGeneral::setMdbmod)},
//             {"CargarResultado", dispatch::method(&cKRDatosGeneral::CargarResultado)}, ...};
//         return t;
//     }
//
// A caller then writes `obj->put("mdbmod", path)` and `obj->call("CargarResultado", query, buf)`:
// a Variant lvalue passed to `call` is passed by reference, so the member can fill it; any other
// argument is converted to a temporary Variant.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "ComError.h"
#include "Variant.h"

namespace dispatch {

enum class CallKind { Method, PropertyGet, PropertyPut };

// The arguments of one call, each a reference to the caller's Variant.
class Args {
public:
    explicit Args(std::span<Variant* const> refs) : refs_(refs) {}
    size_t size() const { return refs_.size(); }
    // Argument i (from 0); raises 450 when the caller passed fewer.
    Variant& operator[](size_t i) const;
    // Argument i, or Empty when the caller left it out.
    Variant optional(size_t i) const { return i < refs_.size() ? *refs_[i] : Variant(); }
    // Raises 450 unless the caller passed between min and max arguments.
    void expect(size_t min, size_t max) const;
    void expect(size_t exactly) const { expect(exactly, exactly); }

private:
    std::span<Variant* const> refs_;
};

// A late-bound object. Lifetime is shared: the object lives while a caller holds it.
class Object {
public:
    virtual ~Object() = default;

    // Calls a member by name. Unknown members raise 438; a method call falls back to a property
    // get of the same name, as late binding does.
    virtual Variant invoke(std::string_view member, CallKind kind, const Args& args) = 0;
    // The name this object's class is known by ("cKRDatosGeneral"); used as an error source.
    virtual std::string className() const = 0;

    template <class... A>
    Variant call(std::string_view member, A&&... args) {
        return invokeWith(member, CallKind::Method, std::forward<A>(args)...);
    }
    template <class... A>
    Variant get(std::string_view member, A&&... args) {
        return invokeWith(member, CallKind::PropertyGet, std::forward<A>(args)...);
    }
    void put(std::string_view member, Variant value) {
        invokeWith(member, CallKind::PropertyPut, value);
    }

private:
    template <class A>
    static Variant* refOrTemp(A&& arg, Variant& temp) {
        if constexpr (std::is_same_v<A, Variant&>) {
            return &arg;  // by reference: the member may fill it
        } else {
            temp = Variant(std::forward<A>(arg));
            return &temp;
        }
    }

    template <class... A>
    Variant invokeWith(std::string_view member, CallKind kind, A&&... args) {
        [[maybe_unused]] std::array<Variant, sizeof...(A)> temps{};
        [[maybe_unused]] size_t i = 0;  // braced lists evaluate left to right
        std::array<Variant*, sizeof...(A)> refs{refOrTemp<A>(std::forward<A>(args), temps[i++])...};
        return invoke(member, kind, Args(refs));
    }
};

using ObjectPtr = std::shared_ptr<Object>;

// Lower-cases ASCII letters; member names are plain ASCII.
std::string foldCase(std::string_view name);

// The members of one class by name; each name may have a method, a getter and a setter.
class MemberTable {
public:
    using Handler = std::function<Variant(Object&, const Args&)>;
    struct Binding {
        CallKind kind;
        Handler handler;
    };

    MemberTable(std::initializer_list<std::pair<std::string_view, Binding>> bindings);

    // Calls the member on `self`; an unknown member raises 438 with the class as source.
    Variant invoke(Object& self, std::string_view member, CallKind kind, const Args& args) const;

private:
    struct Entry {
        Handler method, get, put;
    };
    std::unordered_map<std::string, Entry> entries_;
};

// Bindings for a MemberTable, from member functions of the class (or of a base class).
template <class C>
MemberTable::Binding method(Variant (C::*f)(const Args&)) {
    return {CallKind::Method,
            [f](Object& self, const Args& args) { return (static_cast<C&>(self).*f)(args); }};
}
template <class C>
MemberTable::Binding getter(Variant (C::*f)(const Args&)) {
    return {CallKind::PropertyGet,
            [f](Object& self, const Args& args) { return (static_cast<C&>(self).*f)(args); }};
}
// A setter receives the assigned value as its only argument.
template <class C>
MemberTable::Binding setter(void (C::*f)(const Variant&)) {
    return {CallKind::PropertyPut, [f](Object& self, const Args& args) {
                args.expect(1);
                (static_cast<C&>(self).*f)(args[0]);
                return Variant();
            }};
}

// The classic conversion of a Variant to T (std::string, uint8_t, int16_t, int32_t, double, bool).
template <class T>
T convertTo(const Variant& value) {
    if constexpr (std::is_same_v<T, std::string>) return value.toString();
    else if constexpr (std::is_same_v<T, uint8_t>) return value.toByte();
    else if constexpr (std::is_same_v<T, int16_t>) return value.toInteger();
    else if constexpr (std::is_same_v<T, int32_t>) return value.toLong();
    else if constexpr (std::is_same_v<T, double>) return value.toDouble();
    else if constexpr (std::is_same_v<T, bool>) return value.toBool();
    else static_assert(sizeof(T) == 0, "no classic conversion to this type");
}

// A write-only property stored in a field of the object, converted the classic way.
template <class C, class T>
MemberTable::Binding fieldSetter(T C::*field) {
    return {CallKind::PropertyPut, [field](Object& self, const Args& args) {
                args.expect(1);
                static_cast<C&>(self).*field = convertTo<T>(args[0]);
                return Variant();
            }};
}

// Convenience base for a class that lists its members in a static MemberTable `members()`.
template <class T>
class Dispatchable : public Object {
public:
    Variant invoke(std::string_view member, CallKind kind, const Args& args) override {
        return T::members().invoke(*this, member, kind, args);
    }
};

}  // namespace dispatch
