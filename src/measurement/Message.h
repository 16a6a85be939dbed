#pragma once
// A message for the user, kept in pieces from where it is made to where it is
// shown, so it is translated there without being taken apart again:
//   - a phrase of the program's own (Czech), shown through the translator;
//   - a reason the system gave (strerror, Qt's or a library's text), shown in
//     the user's language when it is a common one (SystemReasons.h), else as
//     the system gave it;
//   - anything else (a path in its quotes, a number, a separator), shown as it is.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ventrolla {

class Message {
public:
    enum class Kind { Phrase, Reason, Literal };
    struct Piece {
        Kind kind = Kind::Literal;
        std::string text;
        bool operator==(const Piece&) const = default;
    };

    Message() = default;

    Message& Phrase(std::string_view czech);
    Message& Reason(std::string_view systemText);
    Message& Literal(std::string_view text);
    // The pieces of `more` after these.
    Message& Append(const Message& more);

    // The message as written, in Czech with the system's reasons as given.
    std::string Text() const;
    // The message in the language of `localize`, which translates one Czech phrase.
    std::string Shown(const std::function<std::string(std::string_view)>& localize) const;

    bool empty() const { return pieces_.empty(); }
    void clear() { pieces_.clear(); }
    const std::vector<Piece>& Pieces() const { return pieces_; }
    bool operator==(const Message&) const = default;

private:
    Message& Add(Kind kind, std::string_view text);
    std::vector<Piece> pieces_;
};

// The message as written (Text), for logs and test output.
std::ostream& operator<<(std::ostream& out, const Message& message);

}  // namespace ventrolla
