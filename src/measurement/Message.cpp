/*
 * Builds a user message from tagged pieces through chained calls, each returning the message. It
 * then renders the message in one of two ways: as written through Text, which operator<< also
 * uses, or through a translator with Shown. In Shown, phrases are always translated, system
 * reasons only when CommonSystemReason recognises them, and literals pass unchanged.
 */
#include "measurement/Message.h"

#include "measurement/SystemReasons.h"

#include <optional>
#include <ostream>

namespace ventrolla {

Message& Message::Add(Kind kind, std::string_view text)
{
    // Empty texts add no piece, so chaining an empty reason or literal leaves Pieces() and
    // equality unaffected.
    if (!text.empty())
        pieces_.push_back(Piece{kind, std::string(text)});
    return *this;
}

Message& Message::Phrase(std::string_view czech)
{
    return Add(Kind::Phrase, czech);
}

Message& Message::Reason(std::string_view systemText)
{
    return Add(Kind::Reason, systemText);
}

Message& Message::Literal(std::string_view text)
{
    return Add(Kind::Literal, text);
}

Message& Message::Append(const Message& more)
{
    pieces_.insert(pieces_.end(), more.pieces_.begin(), more.pieces_.end());
    return *this;
}

std::string Message::Text() const
{
    std::string text;
    for (const Piece& piece : pieces_)
        text += piece.text;
    return text;
}

std::string Message::Shown(const std::function<std::string(std::string_view)>& localize) const
{
    std::string text;
    for (const Piece& piece : pieces_) {
        switch (piece.kind) {
        case Kind::Phrase: text += localize(piece.text); break;
        case Kind::Reason:
            // A recognised reason is translated through its Czech counterpart; any other reason
            // text is shown exactly as the system gave it.
            if (const std::optional<std::string_view> czech = CommonSystemReason(piece.text))
                text += localize(*czech);
            else
                text += piece.text;
            break;
        case Kind::Literal: text += piece.text; break;
        }
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Message& message)
{
    return out << message.Text();
}

}  // namespace ventrolla
