#pragma once
// The vehicle boxes of the power frame, described once. The command line
// (options, --help), the JSON outputs, the main window's box wiring, the run
// library's stored boxes and the vehicle profiles all go by this list, so a
// new box is one line here (and its caption's translations).
//
// X(member, key, option, caption, default, help, kind): see BoxRow in BoxTable.h;
// `member` is VehicleInputs' member that holds the text as typed.
#define VENTROLLA_VEHICLE_BOXES(X)                                                                          \
    X(txtprev1, "txtprev1", "--final-drive", "Stálý převod:", "3.9", "\"Stálý převod:\"", Car)              \
    X(txtprev2, "txtprev2", "--gear", "Převod stupně:", "3.8", "\"Převod stupně:\"", Car)                    \
    X(r1, "r1", "--rim", "Rozměr kola:", "13", "rim diameter in inches", Car)                                \
    X(r2, "r2", "--tyre-width", "Rozměr kola:", "165", "tyre width in mm", Car)                              \
    X(r3, "r3", "--profile", "Rozměr kola:", "70", "tyre profile in %", Car)                                 \
    X(tvaha, "tvaha", "--mass", "Váha vozu v kg:", "1000", "\"Váha vozu v kg:\"", Car)                       \
    X(txtteplota, "txtteplota", "--temperature", "Teplota vzduchu:", "25", "\"Teplota vzduchu:\" in °C", Air) \
    X(txttlak, "txttlak", "--pressure", "Tlak vzduchu hpa:", "1018", "\"Tlak vzduchu hpa:\"", Air)           \
    X(txtplocha, "txtplocha", "--area", "Čelní plocha vozu:", "1715", "\"Čelní plocha vozu:\"", Car)         \
    X(txttreni, "txttreni", "--drag", "Koeficient tření:", "0.32", "\"Koeficient tření:\"", Car)             \
    X(txtztr, "txtztr", "--losses", "Ztráty v %", "15", "\"Ztráty v %\"", Car)                               \
    X(txtvyska, "txtvyska", "--altitude", "Nadmořská výška:", "350", "\"Nadmořská výška:\"", Car)
