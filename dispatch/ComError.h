// Errors that cross between the program and its late-bound objects.
//
// A ComError carries what a classic automation error carries: a number, the source that raised it,
// a description, and a help file with a context id. Procedures that re-raise an error with their
// own context keep everything but the description, which becomes "context + description".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace dispatch {

// The run-time error numbers the layers raise themselves.
namespace err {
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t CannotCreateObject = 429;
inline constexpr int32_t MemberNotSupported = 438;
inline constexpr int32_t WrongArgumentCount = 450;
inline constexpr int32_t InvalidProcedureCall = 5;
}  // namespace err

class ComError : public std::runtime_error {
public:
    ComError(int32_t number, std::string source, std::string description,
             std::string helpFile = {}, int32_t helpContext = 0);

    int32_t number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }
    const std::string& helpFile() const { return helpFile_; }
    int32_t helpContext() const { return helpContext_; }

    // The same error with `context` put directly before its description (no blank is added).
    ComError withContext(const std::string& context) const;
    // The same error with `suffix` put directly after its description.
    ComError withSuffix(const std::string& suffix) const;

private:
    int32_t number_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    int32_t helpContext_;
};

// The classic run-time errors with their standard descriptions.
ComError runtimeError(int32_t number, const std::string& source = "KIRU");
// The standard description of a classic run-time error number ("Overflow", "Type mismatch", ...).
std::string runtimeErrorDescription(int32_t number);

// Runs `body`; a ComError leaving it is raised again with `context` before its description.
template <class F>
decltype(auto) withErrorContext(const std::string& context, F&& body) {
    try {
        return body();
    } catch (const ComError& e) {
        throw e.withContext(context);
    }
}

}  // namespace dispatch
