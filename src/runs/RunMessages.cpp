/*
 * Builds the user-facing sentences of the run library in the HEAD "PATH": REASON form.
 * RunErrorText takes a head phrase from HeadPhrase and a reason from ReasonText. Each fixed phrase
 * passes through the translator, or stays Czech without one, while paths, subjects and SQLite's
 * own text are appended untranslated. A library moved aside as corrupt gets its own sentence
 * first, followed by the head's sentence when there is a head.
 */
#include "runs/RunMessages.h"

#include <ostream>

namespace ventrolla {

// Joins the parts as given, without translation.
std::string RunMessage(std::string_view head, const std::string& path, std::string_view reason)
{
    std::string text(head);
    text.append(" \"").append(path).append("\": ").append(reason);
    return text;
}

namespace {

// Head::None, and any value outside the listed enumerators, gives an empty phrase.
std::string_view HeadPhrase(RunError::Head head)
{
    switch (head) {
        case RunError::Head::CannotOpen: return kLibraryCannotOpen;
        case RunError::Head::CannotRead: return kLibraryCannotRead;
        case RunError::Head::CannotWrite: return kLibraryCannotWrite;
        case RunError::Head::OpenedReadOnly: return kLibraryReadOnly;
        case RunError::Head::RecordingMissing: return kRecordingMissing;
        case RunError::Head::RecordingChanged: return kRecordingChanged;
        case RunError::Head::None: break;
    }
    return {};
}

// The reason after the colon; `head` gives a notice its fixed one.
std::string ReasonText(RunError::Head head, RunError::Kind kind, const std::string& reason, const std::string& subject,
                       const RunTranslator& localize)
{
    const auto phrase = [&](std::string_view czech) { return localize(czech); };
    switch (kind) {
        case RunError::Kind::None:
            // Kind::None carries a fixed reason only for the notices: a read-only opening, and a
            // recording that is missing or changed. Any other head gets an empty reason.
            if (head == RunError::Head::OpenedReadOnly)
                return phrase(kRunsCannotBeKept);
            if (head == RunError::Head::RecordingMissing || head == RunError::Head::RecordingChanged)
                return phrase(kDrawnFromStoredCurves);
            return {};
        // System passes SQLite's or the system's text through untranslated.
        case RunError::Kind::System: return reason;
        case RunError::Kind::Locked: return phrase(kReasonLocked);
        case RunError::Kind::DiskFull: return phrase(kReasonDiskFull);
        case RunError::Kind::ReadOnly: return phrase(kReasonReadOnly);
        case RunError::Kind::NewerProgram: return phrase(kReasonNewerProgram);
        case RunError::Kind::NotADatabase: return phrase(kReasonNotADatabase);
        // Damaged, NoRun and NoVehicle append the found detail after the phrase; the vehicle's
        // name is quoted, the run's number is not.
        case RunError::Kind::Damaged: return phrase(kReasonDamaged) + ": " + reason;
        case RunError::Kind::NoFolder: return phrase(kReasonNoFolder);
        case RunError::Kind::NotAPlainFile: return phrase(kReasonNotAPlainFile);
        case RunError::Kind::ForeignDatabase: return phrase(kReasonForeignDatabase);
        case RunError::Kind::NoRun: return phrase(kReasonNoRun) + ": " + subject;
        case RunError::Kind::NoVehicle: return phrase(kReasonNoVehicle) + ": \"" + subject + "\"";
        case RunError::Kind::NoName: return phrase(kReasonNoName);
        case RunError::Kind::ControlInName: return phrase(kReasonControlInName);
        case RunError::Kind::NothingToRestore:
            // The subject is optional here: without one the phrase stands alone.
            return phrase(kReasonNothingToRestore) + (subject.empty() ? "" : ": " + subject);
    }
    // Reached only for a kind outside the enumerators, which falls back to the raw reason.
    return reason;
}

std::string Sentence(std::string_view head, const std::string& path, const std::string& reason)
{
    std::string text(head);
    text.append(" \"").append(path).append("\": ").append(reason);
    return text;
}

}  // namespace

std::string RunErrorText(const RunError& error, const RunTranslator& translator)
{
    // An empty translator is replaced by one that copies the phrase, so the Czech text is shown as
    // it is.
    const RunTranslator localize =
        translator ? translator : RunTranslator([](std::string_view czech) { return std::string(czech); });
    std::string text;
    // ReasonText gets Head::None here, so a moved-aside reason of Kind::None is empty rather than
    // one of the notices' fixed phrases.
    if (const auto& moved = error.movedAside) {
        text = Sentence(localize(kLibraryWasCorrupt), error.path,
                        ReasonText(RunError::Head::None, moved->kind, moved->reason, {}, localize)) +
               ". " + localize(kMovedAsideAs) + " \"" + moved->to + "\", " + localize(kFreshLibrary) + ".";
    }
    // With no head, the result is only the moved-aside sentence, or empty for an empty error; when
    // both are present, a space joins the two sentences.
    if (error.head == RunError::Head::None)
        return text;
    if (!text.empty())
        text += ' ';
    return text + Sentence(localize(HeadPhrase(error.head)), error.path,
                           ReasonText(error.head, error.kind, error.reason, error.subject, localize));
}

std::ostream& operator<<(std::ostream& out, const RunError& error)
{
    return out << RunErrorText(error);
}

}  // namespace ventrolla
