#include "app/windows/ReportRequest.h"

#include "app/windows/Messages.h"
#include "app/windows/PrintWindow.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"

#include <QPointer>

namespace ventrolla {

namespace {

void ShowWriteError(QWidget* owner, const Message& error)
{
    ShowMessage(owner, MessageIcon::Error, QString::fromStdString(error.Shown(LocalizeText)));
}

}  // namespace

void RequestReport(QWidget* owner, const MeasurementState& state, const Picture& pct2, const VehicleInputs& vehicle,
                   std::string_view unitText)
{
    Message error;
    if (!SaveReportBitmap(state, pct2, error)) {
        ShowWriteError(owner, error);
        return;
    }
    QPointer<PrintWindow> window = new PrintWindow(owner);
    if (!window->ShowReport(state, MakeReportInputs(vehicle, unitText), error)) {
        delete window;
        ShowWriteError(owner, error);
        return;
    }
    window->exec();  // the window releases itself when closed
}

}  // namespace ventrolla
