#pragma once
// Where a language's text file lies and how much of a file is taken as one.

#include <cstddef>
#include <string>
#include <string_view>

namespace ventrolla {

// A real language file holds a few kilobytes; anything larger than this is not
// one and is treated as a file that cannot be read.
inline constexpr size_t kMaxLanguageFileBytes = 1u << 20;

// True for a language code the program builds a file name from: exactly two
// ASCII letters. Anything else (a stored setting edited by hand, a path) has no
// language file.
bool IsLanguageCode(std::string_view code);

// The full path of "trans_" + code + ".txt" in `folder`, the name matched
// without regard to letter case ("Trans_EN.txt" is preferred when several
// match); "" when the code is not a language code or no such file exists.
std::string FindLanguageFile(const std::string& folder, std::string_view code);

}  // namespace ventrolla
