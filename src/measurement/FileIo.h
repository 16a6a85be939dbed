#pragma once
// Whole-file reads and safe whole-file writes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ventrolla {

// Reads at most `limit` bytes from the start of the file (the whole file when
// limit is SIZE_MAX). On failure returns false and a message naming the file.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   size_t limit = SIZE_MAX);

inline bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error)
{
    return ReadFileBytes(path, out, error);
}

// Writes a file through a temporary file in the same folder that is renamed
// over `path` once complete, so a failed write leaves an earlier file whole.
// `produce` writes the content through the given sink, which returns false
// after a write error. On failure returns false and a message naming the file.
using ByteSink = std::function<bool(const void* data, size_t size)>;
bool WriteFileSafely(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     std::string& error);

bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace ventrolla
