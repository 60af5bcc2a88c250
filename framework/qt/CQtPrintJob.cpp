#include "framework/qt/CQtPrintJob.h"

#include <utility>

CQtPrintJob::CQtPrintJob(std::unique_ptr<QPrinter> printer, std::unique_ptr<CFileReplacement> file)
    : m_ownPrinter(std::move(printer)), m_file(std::move(file)), m_printer(m_ownPrinter.get())
{
}

CQtPrintJob::CQtPrintJob(QPrinter& printer) : m_printer(&printer) {}

CQtPrintJob::~CQtPrintJob()
{
    End();
}

bool CQtPrintJob::Begin()
{
    if (!m_painter.begin(m_printer)) {
        if (m_file) {
            m_failure = m_file->GetPath().string() + " (the PDF writer could not open it)";
            m_file->Discard();
        }
        return false;
    }
    m_dc.emplace(m_painter);
    return true;
}

CSize CQtPrintJob::GetPageSize() const
{
    const QRect page = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    return CSize(page.width(), page.height());
}

int32_t CQtPrintJob::GetPixelsPerInchX() const
{
    return m_printer->logicalDpiX();
}

int32_t CQtPrintJob::GetPixelsPerInchY() const
{
    return m_printer->logicalDpiY();
}

bool CQtPrintJob::NewPage()
{
    return m_painter.isActive() && m_printer->newPage();
}

bool CQtPrintJob::End()
{
    if (!m_painter.isActive())
        return false;
    // The context puts the painter's state back, which it must do before the painter ends.
    m_dc.reset();
    const bool ended = m_painter.end();
    if (!m_file)
        return ended;
    if (!ended) {
        m_failure = m_file->GetPath().string() + " (the PDF writer could not finish it)";
        m_file->Discard();
        return false;
    }
    // A PDF ends with its end-of-file marker: one without it was cut short.
    if (!m_file->Commit("%%EOF")) {
        m_failure = m_file->GetFailure();
        return false;
    }
    m_file.reset();
    return true;
}

void CQtPrintJob::Abandon()
{
    // The pages written so far go with the temporary.
    m_file.reset();
    End();
}
