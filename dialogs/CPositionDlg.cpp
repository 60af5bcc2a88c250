#include "dialogs/CPositionDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/Numeric.h"
#include "framework/qt/CQtText.h"
#include "model/CFieldRange.h"

CPositionDlg::CPositionDlg(int32_t unit, int32_t x, int32_t y, const std::string& title,
                           QWidget* parent)
    : CWevraDialog(0x180DB, parent), m_unit(unit)
{
    setWindowTitle(title.empty() ? QStringLiteral("Position") : CQtText::FromDesignText(title));
    m_xAbsolute = NewEdit(idXAbsolute);
    m_yAbsolute = NewEdit(idYAbsolute);
    m_xRelative = NewEdit(idXRelative);
    m_yRelative = NewEdit(idYRelative);
    ShowLength(*m_xAbsolute, unit, x);
    ShowLength(*m_yAbsolute, unit, y);
    ShowLength(*m_xRelative, unit, 0);
    ShowLength(*m_yRelative, unit, 0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("X &Absolute"), m_xAbsolute);
    form->addRow(QStringLiteral("Y A&bsolute"), m_yAbsolute);
    form->addRow(QStringLiteral("X &Relative"), m_xRelative);
    form->addRow(QStringLiteral("Y R&elative"), m_yRelative);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(NewButtons());
}

void CPositionDlg::accept()
{
    const std::pair<QLineEdit*, const char*> fields[] = {{m_xAbsolute, "Position x"},
                                                         {m_yAbsolute, "Position y"},
                                                         {m_xRelative, "Position x relative"},
                                                         {m_yRelative, "Position y relative"}};
    int32_t taken[4] = {};
    for (size_t k = 0; k < 4; ++k) {
        const std::optional<int32_t> length =
            TakeLength(*fields[k].first, m_unit, FieldRanges::position, fields[k].second);
        if (!length) {
            fields[k].first->setFocus();
            return;
        }
        taken[k] = *length;
    }
    m_absolute = CPoint(taken[0], taken[1]);
    m_relative = CPoint(taken[2], taken[3]);
    CWevraDialog::accept();
}

int32_t CPositionDlg::GetX() const
{
    return SaturateToInt(int64_t(m_absolute.x) + m_relative.x);
}

int32_t CPositionDlg::GetY() const
{
    return SaturateToInt(int64_t(m_absolute.y) + m_relative.y);
}
