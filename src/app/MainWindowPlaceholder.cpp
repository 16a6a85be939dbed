#include "app/MainWindowPlaceholder.h"

#include <QLabel>

namespace ventrolla {

MainWindowPlaceholder::MainWindowPlaceholder(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Ventrolla - version 2.1.14");
    auto* label = new QLabel(
        "Ventrolla 2.1.14\n\nThe measuring window is under construction.\n"
        "Run \"ventrolla analyse RECORDING\" (see \"ventrolla --help\") to analyse a recording.",
        this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(640, 360);
}

}  // namespace ventrolla
