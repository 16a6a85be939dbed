#pragma once
// The comparison chart's files, beside the other exports: PNG and SVG of the
// chart, and a PDF page with the chart and a table of the runs. Every file
// goes through the program's safe writer (temporary file + rename); on
// failure a function returns false and a message naming the file. Needs the
// application object (QGuiApplication, offscreen is fine).

#include "draw/ComparisonChart.h"
#include "measurement/Message.h"

#include <QSize>

#include <string>

namespace ventrolla {

bool SaveComparisonPng(const std::string& path, const ComparisonView& view, QSize pixels, Message& error);
bool SaveComparisonSvg(const std::string& path, const ComparisonView& view, QSize pixels, Message& error);

// An A4 PDF page with the chart and a table, one row per run in the view's
// order: name (and note), vehicle (and its boxes), date, max power @ rpm,
// max torque @ rpm, model and standard; cells wrap, nothing is cut.
bool SaveComparisonPdf(const std::string& path, const ComparisonView& view, Message& error);

}  // namespace ventrolla
