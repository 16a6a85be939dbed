#pragma once
// The program's version, shown in the splash, the title and the charts.

namespace ventrolla {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 14;
inline constexpr const char* kVersionText = "2.1.14";

}  // namespace ventrolla
