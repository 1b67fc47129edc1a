/*
 * Implements argument access, ASCII case folding and the name-to-handler table behind late-bound
 * calls. A MemberTable folds each name once when it is built and folds the asked name on every
 * call, so "CargarResultado" and "cargarresultado" reach the same entry. Each entry keeps up to
 * three handlers, and invoke picks one by call kind: a method call may fall back to a getter and a
 * get to a method.
 */
#include "Object.h"

namespace dispatch {

Variant& Args::operator[](size_t i) const {
    // Asking for an argument past the last one the caller passed raises WrongArgumentCount instead
    // of reading past the span.
    if (i >= refs_.size()) throw runtimeError(err::WrongArgumentCount);
    return *refs_[i];
}

void Args::expect(size_t min, size_t max) const {
    if (refs_.size() < min || refs_.size() > max) throw runtimeError(err::WrongArgumentCount);
}

std::string foldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

}  // namespace dispatch

namespace dispatch {

MemberTable::MemberTable(std::initializer_list<std::pair<std::string_view, Binding>> bindings) {
    for (const auto& [name, binding] : bindings) {
        // Names differing only in case share one entry; a second binding of the same kind for a
        // name replaces the first.
        Entry& entry = entries_[foldCase(name)];
        switch (binding.kind) {
            case CallKind::Method: entry.method = binding.handler; break;
            case CallKind::PropertyGet: entry.get = binding.handler; break;
            case CallKind::PropertyPut: entry.put = binding.handler; break;
        }
    }
}

Variant MemberTable::invoke(Object& self, std::string_view member, CallKind kind,
                            const Args& args) const {
    const auto found = entries_.find(foldCase(member));
    if (found != entries_.end()) {
        const Entry& entry = found->second;
        const Handler* handler = nullptr;
        switch (kind) {
            // A put has no fallback, so a name with no setter raises MemberNotSupported.
            case CallKind::PropertyPut: handler = &entry.put; break;
            case CallKind::PropertyGet: handler = entry.get ? &entry.get : &entry.method; break;
            case CallKind::Method: handler = entry.method ? &entry.method : &entry.get; break;
        }
        // A handler left empty falls through to the raise below, as an unknown name does.
        if (*handler) return (*handler)(self, args);
    }
    throw ComError(err::MemberNotSupported, self.className(),
                   runtimeErrorDescription(err::MemberNotSupported));
}

}  // namespace dispatch
