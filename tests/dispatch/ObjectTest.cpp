/*
 * Exercises late binding through a Dispatchable class. Counter lists its members by name in a
 * static MemberTable, and put, get and call look names up there without regard to letter case,
 * hand arguments over as Args and report failures as ComError numbers. A getter and a setter may
 * share one name, and a call to that name falls back to the getter. A Variant given to call is
 * passed by reference, so a method can write a result into it.
 */
#include "dispatch/Object.h"

#include <gtest/gtest.h>

#include "support/Fixtures.h"

using dispatch::Args;
using dispatch::ComError;
using dispatch::Variant;

namespace {

// A small late-bound class: a property pair, a method that fills its second argument, and one
// with an optional argument.
class Counter : public dispatch::Dispatchable<Counter> {
public:
    // Built once, on first use; two entries may share a name when one is a getter and the other a
    // setter.
    static const dispatch::MemberTable& members() {
        static const dispatch::MemberTable table{
            {"Valor", dispatch::getter(&Counter::getValor)},
            {"Valor", dispatch::setter(&Counter::setValor)},
            {"Duplicar", dispatch::method(&Counter::Duplicar)},
            {"Sumar", dispatch::method(&Counter::Sumar)},
        };
        return table;
    }
    // This name becomes the ComError source when a member is missing, as the last test checks.
    std::string className() const override { return "Counter"; }

    Variant getValor(const Args& args) {
        args.expect(0);
        return value_;
    }
    void setValor(const Variant& v) { value_ = v.toLong(); }
    Variant Duplicar(const Args& args) {  // (in, out)
        args.expect(2);
        // Writing to args[1] reaches the caller's Variant because call passes it by reference.
        args[1] = args[0].toLong() * 2;
        return {};
    }
    Variant Sumar(const Args& args) {  // (a, [b])
        // Accepts one or two arguments. When the second is absent, optional(1) adds nothing, so
        // Sumar(2) gives 2 and Sumar(2, 3) gives 5.
        args.expect(1, 2);
        return args[0].toLong() + args.optional(1).toLong();
    }

private:
    int32_t value_ = 0;
};


TEST(Object, MembersAreFoundWithoutRegardToLetterCase) {
    Counter c;
    c.put("VALOR", 5);
    EXPECT_EQ(c.get("valor").toLong(), 5);
    EXPECT_EQ(c.call("vAlOr").toLong(), 5);  // a method call falls back to the getter
}

TEST(Object, AVariantArgumentIsPassedByReference) {
    Counter c;
    Variant out;
    c.call("Duplicar", 21, out);
    EXPECT_EQ(out.toLong(), 42);
}

TEST(Object, OptionalArgumentsAndArgumentCount) {
    Counter c;
    EXPECT_EQ(c.call("Sumar", 2).toLong(), 2);
    EXPECT_EQ(c.call("Sumar", 2, 3).toLong(), 5);
    EXPECT_EQ(testsupport::errorNumberOf([&] { c.call("Sumar"); }), dispatch::err::WrongArgumentCount);
    EXPECT_EQ(testsupport::errorNumberOf([&] { c.call("Sumar", 1, 2, 3); }), dispatch::err::WrongArgumentCount);
}

TEST(Object, UnknownMemberRaises438WithTheClassAsSource) {
    Counter c;
    try {
        c.call("Restar", 1);
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), dispatch::err::MemberNotSupported);
        EXPECT_EQ(e.source(), "Counter");
    }
    // Duplicar has no setter, so a put to it fails just as a put to an unknown name would.
    EXPECT_EQ(testsupport::errorNumberOf([&] { c.put("Duplicar", 1); }), dispatch::err::MemberNotSupported);
}

}  // namespace
