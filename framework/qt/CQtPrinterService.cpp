#include "framework/qt/CQtPrinterService.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "framework/CFileReplacement.h"
#include "framework/qt/CQtPrintJob.h"
#include "framework/qt/CQtPrinterSetup.h"
#include "framework/qt/CQtText.h"

std::string CQtPrinterService::DefaultPrinterName() const
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return {};
    return CQtText::ToDesignText(printer.printerName());
}

bool CQtPrinterService::CanOpenPrinter(const std::string& name) const
{
    if (name.empty())
        return false;
    return !QPrinterInfo::printerInfo(CQtText::FromDesignText(name)).isNull();
}

std::unique_ptr<CPrintJob> CQtPrinterService::StartJob(const CPrintSetup& setup,
                                                       std::string& failure)
{
    if (!CQtPrinterSetup::CanPrint(setup))
        return nullptr;
    // The PDF writer says nothing of a write that failed: it writes beside the file, which is
    // replaced once the written file is whole.
    std::unique_ptr<CFileReplacement> file;
    CPrintSetup written = setup;
    if (!setup.pdfPath.empty()) {
        file = std::make_unique<CFileReplacement>();
        if (!file->Begin(setup.pdfPath)) {
            failure = file->GetFailure();
            return nullptr;
        }
        written.pdfPath = file->GetTemporary().string();
    }
    auto job =
        std::make_unique<CQtPrintJob>(CQtPrinterSetup::MakePrinter(written), std::move(file));
    if (!job->Begin()) {
        failure = job->GetFailure();
        return nullptr;
    }
    return job;
}
