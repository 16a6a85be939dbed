#include "app/BatchCommand.h"
#include "app/MainWindowPlaceholder.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv, argv + argc);
    if (ventrolla::IsBatchInvocation(args))
        return ventrolla::RunBatchCommand(args, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Ventrolla");
    ventrolla::MainWindowPlaceholder window;
    window.show();
    return app.exec();
}
