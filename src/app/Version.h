#pragma once
// The program's version, shown in the splash, the title and the charts.

namespace ventrolla {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 14;
inline constexpr const char* kVersionText = "2.1.14";

// The maker's web address (in the main window's title, the about window and
// the report's credit line) and e-mail address.
inline constexpr char kMakerWebAddress[] = "www.helvorant.example";
inline constexpr char kMakerEmail[] = "info@helvorant.example";

}  // namespace ventrolla
