#pragma once
// Inside the run library: how a kept run's values are stored. Curves as
// little-endian IEEE single precision, the box texts and the curve's settings
// as JSON text, maxima that are no numbers as NULL.

#include "runs/KeptRun.h"

#include <QByteArray>
#include <QVariant>

#include <string>
#include <vector>

namespace ventrolla::runlibrary {

// A curve as a BLOB (NULL when empty), and back.
QVariant CurveBlob(const std::vector<float>& values);
std::vector<float> CurveFromBlob(const QVariant& blob);

// A maximum read back: NULL was a value that is no number.
double Maximum(const QVariant& value);

std::string UnitName(PowerUnit unit);

// The run's inputs (every box text, signal, markers, Expert, control points) as JSON, and back.
QByteArray InputsJson(const KeptRun& run);
void ReadInputs(const QByteArray& text, KeptRun& run);

}  // namespace ventrolla::runlibrary
