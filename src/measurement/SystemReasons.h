#pragma once
// The reasons the system gives for a failed file operation (strerror's
// English texts, as this C library words them): the common ones have a Czech
// text of the program's, which the translator takes on to the language shown,
// so no English reason stands inside a Czech or Slovak sentence. Others stay
// as the system gave them.

#include <optional>
#include <string_view>
#include <vector>

namespace ventrolla {

// The Czech texts of the common reasons, for the language-file check.
const std::vector<std::string_view>& SystemReasonTexts();

// The Czech text of `reason` when it is a common one of the system's.
std::optional<std::string_view> CommonSystemReason(std::string_view reason);

}  // namespace ventrolla
