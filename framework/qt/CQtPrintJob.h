#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QPainter>
#include <QPrinter>

#include "framework/CFileReplacement.h"
#include "framework/CPrintJob.h"
#include "framework/qt/CQtDeviceContext.h"

// A print job on a QPrinter: a printer of the desktop or a PDF file.
class CQtPrintJob : public CPrintJob {
public:
    // The printer is set up but not started; Begin starts painting on its first page. A PDF
    // printer writes the temporary of `file`, which End puts in the file's place when whole.
    explicit CQtPrintJob(std::unique_ptr<QPrinter> printer,
                         std::unique_ptr<CFileReplacement> file = nullptr);
    // A printer someone else keeps, such as the one a preview window paints on.
    explicit CQtPrintJob(QPrinter& printer);
    ~CQtPrintJob() override;
    CQtPrintJob(const CQtPrintJob&) = delete;
    CQtPrintJob& operator=(const CQtPrintJob&) = delete;

    // False when the printer or the file cannot be opened.
    bool Begin();

    CDeviceContext& GetDC() override { return *m_dc; }
    CSize GetPageSize() const override;
    int32_t GetPixelsPerInchX() const override;
    int32_t GetPixelsPerInchY() const override;
    bool NewPage() override;
    bool End() override;
    void Abandon() override;
    std::string GetFailure() const override { return m_failure; }

private:
    std::unique_ptr<QPrinter> m_ownPrinter;
    std::unique_ptr<CFileReplacement> m_file;
    std::string m_failure;
    QPrinter* m_printer;
    QPainter m_painter;
    std::optional<CQtDeviceContext> m_dc;
};
