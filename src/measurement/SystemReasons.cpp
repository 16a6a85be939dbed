/*
 * Pairs the C library's strerror text for fifteen error codes with a Czech text, built once on
 * first use. It answers two callers: SystemReasonTexts lists only the Czech texts, and
 * CommonSystemReason looks a reason up in the system texts. Both read the same CommonReasons list,
 * so they follow the table's order.
 */
#include "measurement/SystemReasons.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace ventrolla {

namespace {

// The system's text of each common failure (as this C library words it) and the program's Czech one.
const std::vector<std::pair<std::string, std::string_view>>& CommonReasons()
{
    // The function-local static is built by the lambda once, on the first call, and C++ makes that
    // start-up thread-safe. Each strerror result becomes a std::string, because strerror's buffer
    // may be overwritten by a later call.
    static const std::vector<std::pair<std::string, std::string_view>> reasons = [] {
        const std::pair<int, std::string_view> table[] = {
            {ENOENT, "soubor nebo složka neexistuje"},
            {EACCES, "přístup odepřen"},
            {EPERM, "operace není dovolena"},
            {ENOSPC, "na disku není volné místo"},
            {EDQUOT, "překročena disková kvóta"},
            {EROFS, "systém souborů je jen pro čtení"},
            {EISDIR, "je to složka"},
            {ENOTDIR, "část cesty není složka"},
            {EIO, "chyba vstupu nebo výstupu"},
            {ENAMETOOLONG, "název je příliš dlouhý"},
            {EBUSY, "zařízení je zaneprázdněné"},
            {EFBIG, "soubor přesáhl největší dovolenou velikost"},
            {ELOOP, "příliš mnoho symbolických odkazů"},
            {EMFILE, "příliš mnoho otevřených souborů"},
            {ENOMEM, "nedostatek paměti"},
        };
        std::vector<std::pair<std::string, std::string_view>> list;
        for (const auto& [code, czech] : table)
            list.emplace_back(std::strerror(code), czech);
        return list;
    }();
    return reasons;
}

}  // namespace

const std::vector<std::string_view>& SystemReasonTexts()
{
    // The views refer to the string literals of the table, so they stay valid for the whole run.
    static const std::vector<std::string_view> texts = [] {
        std::vector<std::string_view> list;
        for (const auto& [system, czech] : CommonReasons())
            list.push_back(czech);
        return list;
    }();
    return texts;
}

std::optional<std::string_view> CommonSystemReason(std::string_view reason)
{
    // This is a linear search over fifteen entries with an exact, case-sensitive match, so a
    // reason with a trailing newline or other wording gives nullopt.
    for (const auto& [system, czech] : CommonReasons())
        if (reason == system)
            return czech;
    return std::nullopt;
}

}  // namespace ventrolla
