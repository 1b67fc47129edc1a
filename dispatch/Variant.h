// Variant: the one value type that crosses between the program and its late-bound objects.
//
// It holds Empty, Null, a Byte (0-255), an Integer (16 bits), a Long (32 bits), a Double, a
// Boolean, a String (UTF-8) or an array of Variants with one or two dimensions and their own
// lower and upper bounds. Arrays are values: copying a Variant copies its array.
//
// The conversions follow the classic rules the callers rely on:
//  - numeric text may carry surrounding blanks and uses "." as its decimal separator;
//  - a non-integral number converted to an integer type rounds half to even;
//  - a value out of the target's range raises error 6 "Overflow";
//  - a value that cannot be converted (text that is no number, an array) raises 13 "Type mismatch";
//  - Null where a value is needed raises 94 "Invalid use of Null";
//  - Empty converts to 0, "" or False.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ComError.h"

namespace dispatch {

enum class VarType : uint8_t { Empty, Null, Byte, Integer, Long, Double, Boolean, String, Array };

class VariantArray;

class Variant {
public:
    Variant() = default;                      // Empty
    Variant(uint8_t v) : value_(v) {}         // Byte
    Variant(int16_t v) : value_(v) {}         // Integer
    Variant(int32_t v) : value_(v) {}         // Long
    Variant(double v) : value_(v) {}          // Double
    Variant(bool v) : value_(v) {}            // Boolean
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(std::string_view v) : value_(std::string(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(VariantArray array);

    static Variant null() {
        Variant v;
        v.value_ = NullTag{};
        return v;
    }

    VarType type() const { return static_cast<VarType>(value_.index()); }
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isArray() const { return type() == VarType::Array; }
    bool isNumeric() const;  // Byte, Integer, Long, Double or Boolean
    // The classic type name ("Empty", "Null", "Byte", "Integer", "Long", "Double", "Boolean",
    // "String", "Variant()").
    std::string typeName() const;

    // Classic conversions (CByte, CInt, CLng, CDbl, CStr, CBool).
    uint8_t toByte() const;
    int16_t toInteger() const;
    int32_t toLong() const;
    double toDouble() const;
    std::string toString() const;
    bool toBool() const;

    // The value held when it is a T (uint8_t, int16_t, int32_t, double, bool or std::string), read
    // without any conversion; nullptr otherwise.
    template <class T>
    const T* getIf() const {
        return std::get_if<T>(&value_);
    }

    // The array held; raises 13 "Type mismatch" when the Variant holds no array.
    VariantArray& array();
    const VariantArray& array() const;

    // Same type and same value (arrays element by element); Empty equals only Empty, Null only Null.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    // Keeps the array behind a pointer so that a Variant stays small, and copies it deeply.
    class ArrayBox {
    public:
        explicit ArrayBox(VariantArray array);
        ArrayBox(const ArrayBox& other);
        ArrayBox& operator=(const ArrayBox& other);
        ArrayBox(ArrayBox&&) noexcept = default;
        ArrayBox& operator=(ArrayBox&&) noexcept = default;
        ~ArrayBox();
        VariantArray& get() { return *array_; }
        const VariantArray& get() const { return *array_; }
        bool operator==(const ArrayBox& other) const;

    private:
        std::unique_ptr<VariantArray> array_;
    };

    double numberOrRaise() const;  // the numeric value of a scalar, or the classic error

    std::variant<std::monostate, NullTag, uint8_t, int16_t, int32_t, double, bool, std::string,
                 ArrayBox>
        value_;
};

// An array of Variants with one or two dimensions; each dimension has its own lower and upper
// bound (an upper bound of lower - 1 makes it empty). Elements start Empty. Bounds whose elements
// would not fit in memory (2^31 of them, say) raise 7 "Out of memory" and change nothing.
class VariantArray {
public:
    struct Bounds {
        int32_t lower = 0;
        int32_t upper = -1;
        // The number of indexes, 0 when the dimension is empty; in 64 bits, since the bounds
        // may span the whole 32-bit range.
        int64_t count() const { return std::max<int64_t>(0, int64_t{upper} - lower + 1); }
    };

    VariantArray() = default;  // no dimensions, no elements
    // One dimension, indexes lower..upper.
    VariantArray(int32_t lower, int32_t upper);
    // Two dimensions (first, second), indexes (lower1..upper1, lower2..upper2).
    VariantArray(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2);

    int dimensions() const { return static_cast<int>(bounds_.size()); }
    // Bounds of dimension 1 or 2; raises 9 "Subscript out of range" for any other.
    int32_t lbound(int dimension = 1) const;
    int32_t ubound(int dimension = 1) const;

    // Elements; an index outside the bounds or the wrong number of indexes raises 9.
    Variant& at(int32_t i);
    const Variant& at(int32_t i) const;
    Variant& at(int32_t i, int32_t j);
    const Variant& at(int32_t i, int32_t j) const;

    // Changes the upper bound of the last dimension and keeps the contents (the classic
    // "ReDim Preserve"): new elements are Empty, elements beyond a smaller bound are dropped.
    void redimPreserve(int32_t newUpperOfLastDimension);

    friend bool operator==(const VariantArray& a, const VariantArray& b);

private:
    // The number of elements of `bounds`; raises 7 when it exceeds the largest array allowed.
    static size_t elementCount(const std::vector<Bounds>& bounds);
    // Sizes the elements for `bounds` (keeping those that stay) and then takes the bounds; raises
    // 7 and leaves the array as it was when they do not fit.
    void allocate(std::vector<Bounds> bounds);
    const Bounds& boundsOf(int dimension) const;
    size_t offset(int32_t i) const;
    size_t offset(int32_t i, int32_t j) const;

    std::vector<Bounds> bounds_;
    // Elements with the first index running fastest, so that growing the last dimension appends.
    std::vector<Variant> elements_;
};

// The classic rounding of a number to an integral value: half to even.
double roundHalfEven(double value);
// Parses numeric text the classic way (surrounding blanks allowed, "." decimal separator,
// optional sign and exponent); false when the text is no number.
bool parseNumber(std::string_view text, double& value);
// Writes a Double as the classic string conversion does: up to 15 significant digits, no
// trailing zeros, "." as decimal separator, an exponent only for very large or small values.
std::string formatDouble(double value);

}  // namespace dispatch
