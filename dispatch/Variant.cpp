/*
 * Implements the classic conversions of Variant values, the runtime errors they raise, and arrays
 * of one or two dimensions with arbitrary bounds. The numeric conversions go through
 * numberOrRaise, which turns Empty, numbers, Booleans and numeric text into a double; integral
 * targets then round half to even and raise Overflow outside the type's range. Text is read and
 * written with from_chars and to_chars, so the C library's locale never changes the decimal
 * separator. Arrays keep their elements in one flat vector with the first index varying fastest,
 * which lets redimPreserve grow the last dimension without moving existing elements.
 */
#include "Variant.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>

namespace dispatch {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are spaces and tabs; stripping both ends lets " 12 " parse as 12 and " true" read as
// True.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Whether well-formed numeric text out of a double's range is too small rather than too large:
// its first significant digit stands below the units once the exponent is applied.
bool belowRange(std::string_view text) {
    // The exponent is whatever follows "e" or "E"; text without one gives an empty exponent, which
    // leaves power at 0.
    const size_t at = text.find_first_of("eE");
    std::string_view exponent = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
    long power = 0;
    // An exponent too long for a long is judged by its sign alone: a huge negative one is below
    // range.
    if (std::from_chars(exponent.data(), exponent.data() + exponent.size(), power).ec ==
        std::errc::result_out_of_range)
        return exponent.front() == '-';
    const std::string_view mantissa = text.substr(0, at);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");  // an all-zero mantissa is in range
    // Power becomes the decimal position of the first significant digit: "1e400" gives 400 plus 1,
    // 401, too large; "1e-400" gives -400 plus 1, -399, below range; "0.001e-400" gives -400 minus
    // 3.
    power += first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point);
    return power <= 0;
}

template <class T>
T toIntegral(double value) {
    // Rounding comes before the range check, so 255.5 rounds to 256 and overflows a Byte, while
    // 254.5 rounds to 254 and fits.
    const double rounded = roundHalfEven(value);
    // Written as a negated range test so that NaN, which fails every comparison, raises Overflow
    // too.
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<T>::max())))
        throw runtimeError(err::Overflow);
    return static_cast<T>(rounded);
}

}  // namespace

// ---- ComError -----------------------------------------------------------------------------

ComError::ComError(int32_t number, std::string source, std::string description,
                   std::string helpFile, int32_t helpContext)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

// Prepends text to the description and keeps the number, source and help; withSuffix appends
// instead.
ComError ComError::withContext(const std::string& context) const {
    return ComError(number_, source_, context + description_, helpFile_, helpContext_);
}

ComError ComError::withSuffix(const std::string& suffix) const {
    return ComError(number_, source_, description_ + suffix, helpFile_, helpContext_);
}

std::string runtimeErrorDescription(int32_t number) {
    switch (number) {
        case err::InvalidProcedureCall: return "Invalid procedure call or argument";
        case err::Overflow: return "Overflow";
        case err::OutOfMemory: return "Out of memory";
        case err::SubscriptOutOfRange: return "Subscript out of range";
        case err::TypeMismatch: return "Type mismatch";
        case err::FileNotFound: return "File not found";
        case err::InvalidUseOfNull: return "Invalid use of Null";
        case err::ObjectRequired: return "Object required";
        case err::CannotCreateObject: return "ActiveX component can't create object";
        case err::MemberNotSupported: return "Object doesn't support this property or method";
        case err::WrongArgumentCount:
            return "Wrong number of arguments or invalid property assignment";
        // Any number without its own text gets the generic application-defined message.
        default: return "Application-defined or object-defined error";
    }
}

ComError runtimeError(int32_t number, const std::string& source) {
    return ComError(number, source, runtimeErrorDescription(number));
}

// ---- number helpers -----------------------------------------------------------------------

double roundHalfEven(double value) {
    // Infinities and NaN pass through unchanged.
    if (!std::isfinite(value)) return value;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) return floor + 1.0;
    if (fraction < 0.5) return floor;
    // Exactly half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2, since
    // floor is -3 and fmod(-3, 2) is -1.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

bool parseNumber(std::string_view text, double& value) {
    text = trimBlanks(text);
    if (text.empty()) return false;
    // Accept only sign, digits, one decimal point and an exponent: from_chars alone would also
    // take "inf" and "nan".
    size_t i = 0;
    // The scan accepts an optional sign, digits with at most one point, and an optional exponent
    // with at least one digit: ".5" and "5." pass, while ".", "1e" and "1,5" do not.
    if (text[i] == '+' || text[i] == '-') ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // Digits on both sides of the point count, so a lone sign or point is no number.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;
    // from_chars reads the same way whatever the locale of the C library (strtod would take the
    // regional decimal separator); it takes no leading "+".
    if (text.front() == '+') text.remove_prefix(1);
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Any character from_chars left unread rejects the whole text.
    if (end != text.data() + text.size()) return false;
    // An out-of-range result is sorted out by belowRange: "1e-400" becomes 0, while "1e400" is
    // rejected.
    if (error == std::errc::result_out_of_range) {
        // Too small to be told from zero reads as zero, as the classic conversion does; too large
        // is no number.
        if (!belowRange(text)) return false;
        number = 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    value = number;
    // The final check rejects any result that is not finite, so a caller never receives an
    // infinity.
    return std::isfinite(value);
}

std::string formatDouble(double value) {
    // Zero, negative zero included, prints as "0" without going through to_chars.
    if (value == 0.0) return "0";
    // to_chars writes "." whatever the locale of the C library (snprintf would write the
    // regional decimal separator); "general" with 15 digits is "%.15g".
    char buffer[64];  // room for any double in 15 digits
    // to_chars returns the end of what it wrote; the string is built from the buffer up to there.
    std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr);
    const size_t exponentAt = text.find('e');
    std::string mantissa = text.substr(0, exponentAt);
    // The exponent is rewritten with a capital E and keeps its sign and digits, so 1e20 prints as
    // "1E+20".
    std::string exponent = exponentAt == std::string::npos ? "" : "E" + text.substr(exponentAt + 1);
    // Trailing zeros and a bare point are stripped only when the mantissa has a point, so "100"
    // keeps its zeros.
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    return mantissa + exponent;
}

// ---- Variant ------------------------------------------------------------------------------

Variant::ArrayBox::ArrayBox(VariantArray array)
    : array_(std::make_unique<VariantArray>(std::move(array))) {}
// Copying makes an independent array, so a copied Variant never shares elements with its source.
Variant::ArrayBox::ArrayBox(const ArrayBox& other)
    : array_(std::make_unique<VariantArray>(*other.array_)) {}
Variant::ArrayBox& Variant::ArrayBox::operator=(const ArrayBox& other) {
    // Self-assignment leaves the array as it is.
    if (this != &other) array_ = std::make_unique<VariantArray>(*other.array_);
    return *this;
}
Variant::ArrayBox::~ArrayBox() = default;

Variant::Variant(VariantArray array) : value_(ArrayBox(std::move(array))) {}

// Boolean counts as numeric; String, Empty, Null and arrays do not, even text that would parse as
// a number.
bool Variant::isNumeric() const {
    switch (type()) {
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Double:
        case VarType::Boolean: return true;
        default: return false;
    }
}

std::string Variant::typeName() const {
    switch (type()) {
        case VarType::Empty: return "Empty";
        case VarType::Null: return "Null";
        case VarType::Byte: return "Byte";
        case VarType::Integer: return "Integer";
        case VarType::Long: return "Long";
        case VarType::Double: return "Double";
        case VarType::Boolean: return "Boolean";
        case VarType::String: return "String";
        // Arrays report "Variant()", the classic name of a Variant array.
        case VarType::Array: return "Variant()";
    }
    return "Unknown";
}

// Empty reads as 0 and True as -1. Null raises InvalidUseOfNull, while arrays and text that
// parseNumber rejects raise TypeMismatch.
double Variant::numberOrRaise() const {
    switch (type()) {
        case VarType::Empty: return 0.0;
        case VarType::Null: throw runtimeError(err::InvalidUseOfNull);
        case VarType::Byte: return std::get<uint8_t>(value_);
        case VarType::Integer: return std::get<int16_t>(value_);
        case VarType::Long: return std::get<int32_t>(value_);
        case VarType::Double: return std::get<double>(value_);
        case VarType::Boolean: return std::get<bool>(value_) ? -1.0 : 0.0;
        case VarType::String: {
            double number = 0.0;
            if (!parseNumber(std::get<std::string>(value_), number))
                throw runtimeError(err::TypeMismatch);
            return number;
        }
        case VarType::Array: break;
    }
    throw runtimeError(err::TypeMismatch);
}

// Integral conversions round half to even and check the range: a Double 2.5 gives Integer 2, and a
// String "40000" overflows an Integer but fits a Long.
uint8_t Variant::toByte() const { return toIntegral<uint8_t>(numberOrRaise()); }
int16_t Variant::toInteger() const { return toIntegral<int16_t>(numberOrRaise()); }
int32_t Variant::toLong() const { return toIntegral<int32_t>(numberOrRaise()); }
double Variant::toDouble() const { return numberOrRaise(); }

// Doubles print through formatDouble, Booleans as "True" or "False", and Empty as an empty string;
// Null and arrays raise.
std::string Variant::toString() const {
    switch (type()) {
        case VarType::Empty: return {};
        case VarType::Null: throw runtimeError(err::InvalidUseOfNull);
        case VarType::Byte: return std::to_string(std::get<uint8_t>(value_));
        case VarType::Integer: return std::to_string(std::get<int16_t>(value_));
        case VarType::Long: return std::to_string(std::get<int32_t>(value_));
        case VarType::Double: return formatDouble(std::get<double>(value_));
        case VarType::Boolean: return std::get<bool>(value_) ? "True" : "False";
        case VarType::String: return std::get<std::string>(value_);
        case VarType::Array: break;
    }
    throw runtimeError(err::TypeMismatch);
}

bool Variant::toBool() const {
    if (type() == VarType::Boolean) return std::get<bool>(value_);
    if (type() == VarType::String) {
        const std::string_view text = trimBlanks(std::get<std::string>(value_));
        // Only a T of either case followed by "rue" or "RUE" is recognised; "TrUe" goes on to the
        // numeric conversion and raises TypeMismatch.
        if (text.size() == 4 && (text[0] == 'T' || text[0] == 't') &&
            (text.substr(1) == "rue" || text.substr(1) == "RUE"))
            return true;
        if (text.size() == 5 && (text[0] == 'F' || text[0] == 'f') &&
            (text.substr(1) == "alse" || text.substr(1) == "ALSE"))
            return false;
    }
    // Anything else is true when its number is nonzero: "1" and -1 are true, Empty and "0" are
    // false, and Null raises.
    return numberOrRaise() != 0.0;
}

VariantArray& Variant::array() {
    // Both overloads raise TypeMismatch for a Variant that holds no array rather than creating
    // one.
    if (!isArray()) throw runtimeError(err::TypeMismatch);
    return std::get<ArrayBox>(value_).get();
}

const VariantArray& Variant::array() const {
    if (!isArray()) throw runtimeError(err::TypeMismatch);
    return std::get<ArrayBox>(value_).get();
}

bool Variant::ArrayBox::operator==(const ArrayBox& other) const { return *array_ == *other.array_; }

// Compares the stored alternatives as std::variant does, so values of different types are unequal:
// a Byte 1 is not an Integer 1.
bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

// ---- VariantArray -------------------------------------------------------------------------

namespace {

// The most elements an array may hold: 1 GiB of Variants. Larger bounds raise 7 "Out of memory"
// before anything is allocated.
constexpr int64_t kMaxElements = (int64_t{1} << 30) / static_cast<int64_t>(sizeof(Variant));

}  // namespace

size_t VariantArray::elementCount(const std::vector<Bounds>& bounds) {
    int64_t total = 1;
    for (const Bounds& b : bounds) {
        const int64_t n = b.count();
        // Comparing total with kMaxElements divided by n keeps the product from overflowing,
        // because total times n exceeds the limit exactly when total exceeds that quotient. A
        // zero-count dimension skips the check and gives an empty array.
        if (n != 0 && total > kMaxElements / n) throw runtimeError(err::OutOfMemory);
        total *= n;
    }
    return static_cast<size_t>(total);
}

// Bounds are stored only after the resize succeeds, so a failed allocation leaves the old bounds
// in place, and bad_alloc is reported as OutOfMemory.
void VariantArray::allocate(std::vector<Bounds> bounds) {
    const size_t count = elementCount(bounds);
    try {
        // resize keeps existing elements at their flat positions and fills new ones with Empty
        // Variants.
        elements_.resize(count);
    } catch (const std::bad_alloc&) {
        throw runtimeError(err::OutOfMemory);
    }
    bounds_ = std::move(bounds);
}

VariantArray::VariantArray(int32_t lower, int32_t upper) { allocate({{lower, upper}}); }

VariantArray::VariantArray(int32_t lower1, int32_t upper1, int32_t lower2, int32_t upper2) {
    allocate({{lower1, upper1}, {lower2, upper2}});
}

const VariantArray::Bounds& VariantArray::boundsOf(int dimension) const {
    // Dimensions count from 1; 0, or more than the array has, raises SubscriptOutOfRange.
    if (dimension < 1 || dimension > dimensions()) throw runtimeError(err::SubscriptOutOfRange);
    return bounds_[static_cast<size_t>(dimension - 1)];
}

int32_t VariantArray::lbound(int dimension) const { return boundsOf(dimension).lower; }
int32_t VariantArray::ubound(int dimension) const { return boundsOf(dimension).upper; }

// Raises SubscriptOutOfRange when the array is not one-dimensional or i lies outside its bounds;
// the subtraction is done in 64 bits so bounds near the int32 limits cannot overflow.
size_t VariantArray::offset(int32_t i) const {
    if (dimensions() != 1 || i < bounds_[0].lower || i > bounds_[0].upper)
        throw runtimeError(err::SubscriptOutOfRange);
    return static_cast<size_t>(int64_t{i} - bounds_[0].lower);
}

size_t VariantArray::offset(int32_t i, int32_t j) const {
    if (dimensions() != 2 || i < bounds_[0].lower || i > bounds_[0].upper ||
        j < bounds_[1].lower || j > bounds_[1].upper)
        throw runtimeError(err::SubscriptOutOfRange);
    // The first index varies fastest: for bounds 1 to 3 by 1 to 2, element (2, 2) sits at 1 + 1 ×
    // 3 = 4.
    return static_cast<size_t>(int64_t{i} - bounds_[0].lower +
                               (int64_t{j} - bounds_[1].lower) * bounds_[0].count());
}

Variant& VariantArray::at(int32_t i) { return elements_[offset(i)]; }
const Variant& VariantArray::at(int32_t i) const { return elements_[offset(i)]; }
Variant& VariantArray::at(int32_t i, int32_t j) { return elements_[offset(i, j)]; }
const Variant& VariantArray::at(int32_t i, int32_t j) const { return elements_[offset(i, j)]; }

// Only the upper bound of the last dimension changes, and because the first index varies fastest,
// growing it appends whole columns: in a 1..3 by 1..2 array grown to 1..4, element (2, 2) stays at
// offset 4, and offsets 6 to 11 are new and Empty.
void VariantArray::redimPreserve(int32_t newUpperOfLastDimension) {
    // An array with no dimensions has nothing to redimension.
    if (bounds_.empty()) throw runtimeError(err::SubscriptOutOfRange);
    std::vector<Bounds> bounds = bounds_;
    bounds.back().upper = newUpperOfLastDimension;
    allocate(std::move(bounds));
}

// Arrays are equal only with the same number of dimensions, the same bounds in each and equal
// elements, so the same values under lower bound 0 and lower bound 1 differ.
bool operator==(const VariantArray& a, const VariantArray& b) {
    if (a.bounds_.size() != b.bounds_.size()) return false;
    for (size_t d = 0; d < a.bounds_.size(); ++d)
        if (a.bounds_[d].lower != b.bounds_[d].lower || a.bounds_[d].upper != b.bounds_[d].upper)
            return false;
    return a.elements_ == b.elements_;
}

}  // namespace dispatch
