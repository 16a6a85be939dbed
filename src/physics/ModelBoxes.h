#pragma once
// The physical model's own boxes ("Parametry modelu…"), described once, as
// VehicleBoxes.h describes the vehicle's: one line per box. Their default is
// the model's own (an empty box), which the help describes.
//
// X(member, key, option, caption, default, help, kind): see BoxRow in
// power/BoxTable.h; `member` is PhysicsInputs' member, `key` the name under
// which a kept run or a vehicle profile holds the box.
#define VENTROLLA_MODEL_BOXES(X)                                                                              \
    X(rollingResistanceText, "rollingResistance", "--rolling-resistance", "Valivý odpor:", "",                \
      "\"Valivý odpor:\" (default 0.013)", Car)                                                                \
    X(inertiaFactorText, "inertiaFactor", "--inertia-factor", "Součinitel rotačních hmot:", "",                \
      "\"Součinitel rotačních hmot:\" (default 1.04 + 0.0025 · (gear · final drive)²)", Car)                  \
    X(humidityText, "humidity", "--humidity", "Vlhkost vzduchu v %:", "", "\"Vlhkost vzduchu v %:\" (default dry air)", Air)
